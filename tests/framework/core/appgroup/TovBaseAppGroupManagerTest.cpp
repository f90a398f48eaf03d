/*
 * Runs the app group step on real files in the shared folder and checks the list it returns, its
 * log and the JSON file it leaves. A test writes a file or none, calls Run, then looks at the
 * results. An entry stays if its dataPath is an existing folder below the shared one; others are
 * removed, and this app is added at the end if it is not listed. A file that cannot be used gives
 * an empty list and stays as it was.
 */
#include "framework/core/appgroup/TovBaseAppGroupManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/deploy/BuildChecker.h"
#include "tests/testing/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using Tov::Base::AppGroup::TovBaseAppGroupManager;

class AppGroupTest : public WorldTest {
protected:
    void SetUp() override {
        // The platform most tests need; those about other platforms set their own before calling
        // Run.
        engine::Application::SetPlatform(engine::Application::Platform::IPhone);
        folder_ = TovBaseAppGroupManager::SharedFolderPath();
        fs::create_directories(folder_);
        // The first request for build data logs a printout, so the capture is cleared only after
        // it.
        own_ = Tov::Deploy::Runtime::BuildChecker::GetData().BundleIdentifier;
        engine::Debug::ClearCapture();
    }
    fs::path File() const { return folder_ / TovBaseAppGroupManager::JSONFileName; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // manager reads it. Binary mode keeps the bytes exact for later comparison.
    void Write(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
    // Creates the folder as well as naming it, which is what makes an entry count as live.
    std::string AppFolder(const std::string& id) {
        fs::path p = folder_ / id;
        fs::create_directories(p);
        return p.string();
    }
    nlohmann::json ReadBack() const {
        std::ifstream in(File());
        // With exceptions off, a missing or broken file gives a discarded value and does not
        // throw, so check is_object before indexing.
        return nlohmann::json::parse(in, nullptr, false);
    }
    static bool Logged(const std::string& text) {
        for (const auto& e : engine::Debug::Captured())
            if (e.message.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Initializes on each call, so a second Run within a test stands for a second start of the
    // app.
    std::vector<std::string> Run() {
        TovBaseAppGroupManager* m = TovBaseAppGroupManager::Instance();
        m->Initialize();
        return m->GetInstalledAppsList();
    }

    fs::path folder_;
    std::string own_;
};

TEST_F(AppGroupTest, AValidFileKeepsLiveAppsDropsGoneOnesAndAddsThisApp) {
    const std::string live = AppFolder("org.example.live");
    // The JSON library reads a brace list of string-keyed pairs as an object and other lists as an
    // array, so appDatas becomes an array of two objects. The second path lies inside the
    // container, but its folder is never created.
    nlohmann::json file = {
        {"appDatas",
         {{{"bundleID", "org.example.live"}, {"dataPath", live}},
          {{"bundleID", "org.example.gone"}, {"dataPath", (folder_ / "org.example.gone").string()}}}}};
    Write(file.dump());
    const std::vector<std::string> apps = Run();
    // Kept entries stay in file order and this app comes last.
    EXPECT_EQ(apps, (std::vector<std::string>{"org.example.live", own_}));
    EXPECT_TRUE(Logged("Removed org.example.gone from TovGamesGroupData.json"));
    EXPECT_TRUE(Logged("Added AppData for: " + own_));
    EXPECT_TRUE(Logged("Apps in App Group:\n1. org.example.live\n2. " + own_ + "\n"));
    const nlohmann::json back = ReadBack();
    ASSERT_TRUE(back.is_object());
    ASSERT_EQ(back["appDatas"].size(), 2u);
    EXPECT_EQ(back["appDatas"][1]["bundleID"], own_);
    // The path stored for this app must be an existing folder, or the next start would drop the
    // entry as gone.
    EXPECT_TRUE(fs::is_directory(back["appDatas"][1]["dataPath"].get<std::string>()));
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(AppGroupTest, AMissingFileCountsAsEmptyAndIsCreatedWithThisApp) {
    EXPECT_EQ(Run(), std::vector<std::string>{own_});
    EXPECT_TRUE(fs::exists(File()));
    // A second start finds itself and writes nothing new.
    engine::Debug::ClearCapture();
    EXPECT_EQ(Run(), std::vector<std::string>{own_});
    // The first start did log this line, hence the clearing in between.
    EXPECT_FALSE(Logged("Added AppData"));
}

struct BadFile {
    const char* name;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// It prints the short name in place of the struct's contents.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.name;
}

class AppGroupBadFileTest : public AppGroupTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(AppGroupBadFileTest, GivesNoEntriesAndAnErrorLine) {
    Write(GetParam().text);
    // Not even this app is listed, unlike with a missing file, which counts as empty and is then
    // created.
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    EXPECT_TRUE(Logged("Failed to load or create file.\n"));
    // The other app's file is left as it was.
    std::ifstream in(File(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), GetParam().text);
}

// The cases go from broken syntax through wrong types at each level to limits on depth and size.
// TooLarge is well-formed with an empty list, so only its padding of 300 * 1024 = 307200
// characters can get it refused. The names become part of the test names, so they must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Files, AppGroupBadFileTest,
    ::testing::Values(BadFile{"NotJson", "appDatas: none"}, BadFile{"NotAnObject", "[1, 2]"},
                      BadFile{"ListIsAText", R"({"appDatas": "org.example"})"},
                      BadFile{"EntryIsANumber", R"({"appDatas": [7]})"},
                      BadFile{"IdentifierIsANumber", R"({"appDatas": [{"bundleID": 3, "dataPath": "x"}]})"},
                      BadFile{"TooDeep", std::string(40, '[') + std::string(40, ']')},
                      BadFile{"TooLarge",
                              R"({"appDatas": [], "pad": ")" + std::string(300 * 1024, 'x') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppGroupTest, PathsOutsideTheContainerAreNeverLookedAt) {
    // Existing folders, but outside the container: they count as gone.
    const std::string outside = dataHome();
    // A plain outside path, a path that begins in the container and climbs two levels out, and the
    // container itself. Comparing the start of the path text alone would let the second one
    // through.
    nlohmann::json file = {
        {"appDatas",
         {{{"bundleID", "org.example.outside"}, {"dataPath", outside}},
          {{"bundleID", "org.example.climb"}, {"dataPath", (folder_ / ".." / "..").string()}},
          {{"bundleID", "org.example.container"}, {"dataPath", folder_.string()}}}}};
    Write(file.dump());
    EXPECT_EQ(Run(), std::vector<std::string>{own_});
    EXPECT_TRUE(Logged("Removed org.example.outside from TovGamesGroupData.json"));
    EXPECT_TRUE(Logged("Removed org.example.climb from TovGamesGroupData.json"));
    EXPECT_TRUE(Logged("Removed org.example.container from TovGamesGroupData.json"));
}

TEST_F(AppGroupTest, OffIOSAndTheEditorItDoesNothing) {
    Write(R"({"appDatas": [{"bundleID": "org.example.a", "dataPath": "x"}]})");
    for (auto platform : {engine::Application::Platform::Android, engine::Application::Platform::Desktop}) {
        engine::Application::SetPlatform(platform);
        EXPECT_TRUE(Run().empty());
    }
    // Covers both platforms: nothing was logged, so the empty lists do not come from the error
    // path of a bad file.
    EXPECT_TRUE(engine::Debug::Captured().empty());
    EXPECT_EQ(ReadBack()["appDatas"].size(), 1u);
}

TEST_F(AppGroupTest, TheEditorRunsTheStepToo) {
    engine::Application::SetPlatform(engine::Application::Platform::Editor);
    EXPECT_EQ(Run(), std::vector<std::string>{own_});
}

}  // namespace
