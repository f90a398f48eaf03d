// Scripted headless runs of the real executable from a bare start through the intro.
#include <fstream>
#include <string>
#include <vector>

#include "tests/testing/BusgameRun.h"

namespace {

class StarterRunTest : public BusgameRun {
protected:
    // The starter's own lines, without their tag, in order.
    std::vector<std::string> StarterLines() const {
        const std::string tag = "<color=magenta>TovStarter</color>: ";
        std::vector<std::string> out;
        std::ifstream in(Path("log.txt"));
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find(tag);
            if (at != std::string::npos)
                out.push_back(line.substr(at + tag.size()));
        }
        return out;
    }
};

TEST_F(StarterRunTest, ABareStartPlaysTheClipAddsTheMenuAndIsReleased) {
    ASSERT_EQ(Run("--headless --script " + Script("intro.txt")), 0) << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);
    // The menu carries the cross-promotion scenes on top.
    EXPECT_EQ(r["scenes"], nlohmann::json::array({"SplashScreen", "CPMain", "CPAboutUs", "CPSettings", "CPPromo", "CPNews"}));
    const std::vector<std::string> lines = StarterLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Initializing.");
    EXPECT_EQ(lines[1], "Starting build platform steps.");
    EXPECT_EQ(lines[2], "Playing.");
    EXPECT_EQ(lines[3], "Loading the next scene.");
    EXPECT_EQ(lines.back(), "Release complete.");
    for (const std::string& line : lines) EXPECT_EQ(line.find("logo"), std::string::npos) << line;
    // The clip ran its four seconds before the menu was loaded.
    EXPECT_GE(r["seconds"].get<double>(), 4.0 + 1.6);
}

TEST_F(StarterRunTest, ABrokenClipFallsBackToTheLogoWithOneErrorLine) {
    const std::filesystem::path clips = dir_ / "clips";
    std::filesystem::create_directories(clips);
    std::ofstream(clips / "intro_english.mp4", std::ios::binary) << "not a movie";
    ASSERT_EQ(Run("--headless --script " + Script("intro.txt"), "BUSGAME_INTRO_CLIP_DIR=" + clips.string()), 0)
        << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 1);
    // The menu carries the cross-promotion scenes on top.
    EXPECT_EQ(r["scenes"], nlohmann::json::array({"SplashScreen", "CPMain", "CPAboutUs", "CPSettings", "CPPromo", "CPNews"}));
    const std::vector<std::string> lines = StarterLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3].rfind("VideoPlayer has reported an error: ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "Falling back to static logo.");
    EXPECT_EQ(lines[5], "Loading the next scene.");
    // The logo's 5.2 s, then the release's 1.6 s.
    EXPECT_GE(r["seconds"].get<double>(), 5.2 + 1.6);
}

}  // namespace
