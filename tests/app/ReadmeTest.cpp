// The README describes what is there: every folder of its layout and every scene of its
// table exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "content/Build.h"
#include "engine/core/Scene.h"
#include "tests/testing/WorldFixture.h"

namespace {

std::string ReadReadme() {
    // The path is built from the source folder, so the working directory doesn't matter. If the
    // file can't be opened the result is empty, and the search for a heading then fails the test.
    std::ifstream in(std::string(BUSGAME_SOURCE_DIR) + "/README.md");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReadmeTest, EveryFolderOfTheLayoutExists) {
    const std::string text = ReadReadme();
    const size_t start = text.find("## Layout");
    ASSERT_NE(start, std::string::npos);
    const size_t open = text.find("```", start);
    const size_t close = text.find("```", open + 3);
    ASSERT_NE(close, std::string::npos);
    std::istringstream block(text.substr(open + 3, close - open - 3));
    int folders = 0;
    // Only a lower-case name at the very start of a line, followed by a slash and a space, counts
    // as a folder. Indented lines are passed over.
    const std::regex folder("^([a-z0-9_]+)/ ");
    for (std::string line; std::getline(block, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, folder))
            continue;
        ++folders;
        EXPECT_TRUE(std::filesystem::is_directory(std::string(BUSGAME_SOURCE_DIR) + "/" + m[1].str()))
            << m[1] << "/ is described but does not exist";
    }
    // Without this, a layout whose format no longer fits the pattern would pass with nothing
    // checked.
    EXPECT_GT(folders, 5);
}

class ReadmeScenesTest : public WorldTest {};

TEST_F(ReadmeScenesTest, EverySceneOfTheTableIsInTheBuild) {
    content::RegisterBuild();
    std::set<std::string> built;
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
        built.insert(engine::SceneManager::NameOfBuildIndex(i));
    const std::string text = ReadReadme();
    const size_t start = text.find("## Scenes");
    ASSERT_NE(start, std::string::npos);
    // If no further heading follows, find returns npos, and the length is still large enough for
    // substr to run to the end of the text.
    const std::string section = text.substr(start, text.find("\n## ", start + 1) - start);
    std::set<std::string> described;
    const std::regex quoted("`([^`]+)`");
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0)
            continue;
        // The search starts at 2 to get past the leading bar. A row "| `a`, `b` | text" is cut to
        // its first cell, so both names count but quoted words in later cells don't.
        const std::string first = line.substr(0, line.find(" |", 2));
        for (std::sregex_iterator it(first.begin(), first.end(), quoted), end; it != end; ++it)
            described.insert((*it)[1].str());
    }
    // Scenes added later may wait for their line; a described one must be there.
    EXPECT_GT(described.size(), 3u);
    for (const std::string& name : described) EXPECT_TRUE(built.count(name)) << name << " is not in the build";
}

}  // namespace
