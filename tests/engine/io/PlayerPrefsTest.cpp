/*
 * Checks that preferences set through static PlayerPrefs calls reach the disk on Save and come
 * back with the same kind and value. Each test gets its own data folder and a World; dropping that
 * World and making another plays the part of a program restart, so what is read afterwards has
 * come from the file. Other tests put damaged, unreadable, linked or half-written files in place
 * first and then count the captured error lines. The last group kills a saving child process and
 * looks at what is left behind.
 */
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/FileIO.h"
#include "tests/testing/WorldFixture.h"

using engine::Debug;
using engine::FileIO;
using engine::LogType;
using engine::PlayerPrefs;
using engine::World;
namespace fs = std::filesystem;

namespace {

// Holds the data folder and the current World for one test. The folder is made before the world,
// and TearDown drops them in the reverse order. Clearing the capture in SetUp lets the tests
// compare error counts with absolute numbers.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
        dataHome_ = testing_support::MakeFreshDataHome();
        world_ = std::make_unique<World>();
    }
    void TearDown() override {
        world_.reset();
        testing_support::RemoveTree(dataHome_);
    }
    // A new world stands for the next run of the program.
    void Restart() {
        // The old world has to be gone before the new one is built. A plain assignment would
        // construct the second while the first still exists.
        world_.reset();
        world_ = std::make_unique<World>();
    }
    // The result of ReadAll is not checked, so a caller learns of a failed read only through the
    // text it compares.
    std::string ReadFile() {
        std::string text;
        FileIO::ReadAll(PlayerPrefs::FilePath(), text);
        return text;
    }
    // An ofstream does not create folders, so the parent path is made first. Binary mode keeps the
    // bytes as given, and the unnamed stream closes at the end of its statement, so the text is on
    // file before a following Restart.
    void WriteFile(const std::string& text) {
        fs::create_directories(fs::path(PlayerPrefs::FilePath()).parent_path());
        std::ofstream(PlayerPrefs::FilePath(), std::ios::binary) << text;
    }

    std::string dataHome_;
    std::unique_ptr<World> world_;
};

// The values are picked for what a text format tends to lose: the sign and range of an int, a
// whole float, a fraction with no exact binary form, the non-finite floats that JSON has no number
// for, and strings with quotes, a line break and non-ASCII bytes.
TEST_F(PlayerPrefsTest, SavedValuesSurviveARestartWithTheirKinds) {
    PlayerPrefs::SetInt("soundenabled", 1);
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int, so
    // negating that literal would not be an int expression.
    PlayerPrefs::SetInt("negative", -2147483647 - 1);
    PlayerPrefs::SetFloat("GamePlayingTime", 12.5f);
    PlayerPrefs::SetFloat("whole", 3.0f);
    PlayerPrefs::SetFloat("tenth", 0.1f);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetString("settings", "{\"sfx\":true}\n\"quoted\" \xC3\xA9");
    PlayerPrefs::SetString("empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("soundenabled"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("GamePlayingTime"), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
    // The comparison is exact, so the stored text must carry enough digits to give back the very
    // same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetString("settings"), "{\"sfx\":true}\n\"quoted\" \xC3\xA9");
    // An empty string is a stored value and not a missing key, so the default passed on the next
    // line must not come back.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    // A float stays a float even when it is whole: reading it as an int gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);
    // The kinds do not convert in the other direction either: an int read as a float or a string
    // gives the default. Such a mismatch is no error, as the final count of zero shows.
    EXPECT_EQ(PlayerPrefs::GetFloat("soundenabled", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("soundenabled", "none"), "none");
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

// Setters change memory only. The file holds kept = 1 from the Save, so the later 2 and the new
// key vanish with the old world.
TEST_F(PlayerPrefsTest, UnsavedChangesAreGoneAfterARestart) {
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("kept", 2);
    PlayerPrefs::SetString("lost", "x");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

// A key has one value of one kind: setting "a" as a string replaces the int, so GetInt falls back
// to 9. Deletions follow the same rule as setters and reach the file only with the next Save.
TEST_F(PlayerPrefsTest, DefaultsDeleteAndDeleteAll) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("a", "now a string");
    EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("a"), "now a string");
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // Key "b" is already on disk from the first Save, so without this second one it would be back
    // after the restart.
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, SaveCreatesTheFolderAndWritesReadableJson) {
    // The data folder may not exist on a first run.
    testing_support::RemoveTree(dataHome_);
    PlayerPrefs::SetInt("GameLaunchCount", 3);
    PlayerPrefs::SetString("CPDataLanguageKey", "de");
    ASSERT_TRUE(PlayerPrefs::Save());
    // The exact text pins the format: keys sorted and not in the order they were set, an indent of
    // four spaces and a line break at the end.
    EXPECT_EQ(ReadFile(), "{\n    \"CPDataLanguageKey\": \"de\",\n    \"GameLaunchCount\": 3\n}\n");
    EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath() + ".tmp"));
}

// The text is a std::string, so a case can be built at run time, as the one with 600 brackets is.
struct CorruptCase {
    const char* label;
    std::string text;
};
// Test names show the label, not the bytes of the case.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.label;
}

// Takes WithParamInterface and not TestWithParam, because the latter would bring in
// ::testing::Test a second time beside the one from PlayerPrefsTest.
class PlayerPrefsCorruptTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, StartsEmptyWithAnErrorAndKeepsTheFileUntilSave) {
    WriteFile(GetParam().text);
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("soundenabled"));
    EXPECT_EQ(PlayerPrefs::GetInt("soundenabled", 5), 5);
    // One error covers the whole failed load; the two lookups above do not each add their own.
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
    EXPECT_TRUE(Debug::Contains("PlayerPrefs"));
    // Reading and setting do not touch the file; only Save replaces it.
    PlayerPrefs::SetInt("soundenabled", 0);
    EXPECT_EQ(ReadFile(), GetParam().text);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    // The stored 0 differs from the default 5, so this shows that the value was really read from
    // the replaced file.
    EXPECT_EQ(PlayerPrefs::GetInt("soundenabled", 5), 0);
}

// The cases range from text that breaks off or is no JSON to valid JSON of the wrong shape, since
// the top level must be an object. The lambda turns the label into the test name, so labels must
// be unique and use only characters that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Files, PlayerPrefsCorruptTest,
                         ::testing::Values(CorruptCase{"Truncated", "{\"soundenabled\": 1, \"musi"},
                                           CorruptCase{"Garbage", "\x01\x02\xff not json"},
                                           CorruptCase{"Empty", ""}, CorruptCase{"NotAnObject", "[1, 2, 3]"},
                                           CorruptCase{"DeepNesting", std::string(600, '[')}),
                         [](const auto& info) { return std::string(info.param.label); });

// The first error comes from the failed load and the second from the failed Save. In between, the
// preferences still work in memory.
TEST_F(PlayerPrefsTest, UnreadableFileLogsAnErrorAndStartsEmpty) {
    // A folder where the file should be cannot be read (nor replaced).
    fs::create_directories(PlayerPrefs::FilePath());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("x", 4), 4);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
    PlayerPrefs::SetInt("x", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
}

// A bool and an array have no preference kind, and 99999999999 is above the int maximum of
// 2147483647. Each of the three is dropped with its own error, while "good" and "name" load
// normally.
TEST_F(PlayerPrefsTest, ValuesOfNoPreferenceKindAreSkippedOthersKept) {
    WriteFile("{\"good\": 4, \"flag\": true, \"list\": [1], \"huge\": 99999999999, \"name\": \"bus\"}");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "bus");
    EXPECT_FALSE(PlayerPrefs::HasKey("flag"));
    EXPECT_FALSE(PlayerPrefs::HasKey("list"));
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
    EXPECT_EQ(Debug::Count(LogType::Error), 3);
}

}  // namespace

namespace {

TEST_F(PlayerPrefsTest, ADataFolderLinkedOutsideIsRefusedWithOneErrorAndTheGameGoesOn) {
    // This folder is outside only in relation to the "data" folder used as home below. It still
    // lies under dataHome_, so TearDown removes it too.
    const std::string outside = dataHome_ + "/outside";
    fs::create_directories(outside + "/sub");
    const std::string saved = std::getenv("BUSGAME_DATA_HOME");
    // The first round makes the data folder itself a link; the second uses a real folder that
    // contains a link. Both must be refused in the same way.
    for (bool linkInside : {false, true}) {
        // Clears the home of the previous round so that the next one can be made under the same
        // name. The outside folder must survive this, as it is created only once, before the loop.
        testing_support::RemoveTree(dataHome_ + "/data");
        std::string home = dataHome_ + "/data";
        if (linkInside) {
            fs::create_directories(home);
            fs::create_directory_symlink(outside + "/sub", home + "/escape");
        } else {
            fs::create_directory_symlink(outside, home);
        }
        setenv("BUSGAME_DATA_HOME", home.c_str(), 1);
        std::ofstream(outside + "/prefs.json") << R"({"planted": 1})";
        Restart();
        Debug::ClearCapture();
        EXPECT_FALSE(PlayerPrefs::HasKey("planted")) << linkInside;
        PlayerPrefs::SetInt("level", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);  // works in memory
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_FALSE(PlayerPrefs::Save());
        // The lookup, the setter and both Saves together log a single error, so a game that saves
        // often does not fill its log.
        EXPECT_EQ(Debug::Count(LogType::Error), 1) << linkInside;
        EXPECT_TRUE(Debug::Contains("is refused")) << linkInside;
        std::string text;
        FileIO::ReadAll(outside + "/prefs.json", text);
        // The planted file is unchanged and the linked folder still empty, so nothing was written
        // through either link.
        EXPECT_EQ(text, R"({"planted": 1})") << linkInside;
        EXPECT_TRUE(fs::is_empty(outside + "/sub"));
    }
    setenv("BUSGAME_DATA_HOME", saved.c_str(), 1);
}

}  // namespace

namespace {

// A child saves in a loop and is killed at seeded random moments: after every kill the file
// is either missing (before the first save) or a whole state, never torn or empty.
TEST_F(PlayerPrefsTest, AKillAtAnyMomentLeavesAWholeSave) {
    // The fixed seed gives the same series of delays on each run, though where the child stands
    // when it is hit still depends on the scheduler.
    std::mt19937 rng(20261227);
    int wholeStates = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child never returns into the test framework and ends
            // only by the signal.
            for (int n = round * 1000;; ++n) {
                PlayerPrefs::SetInt("n", n);
                // Ties the length of one value to the other, so a file mixing two saves would
                // show. For n = 5000 the pad must be 5000 - 4096 = 904 characters long.
                PlayerPrefs::SetString("pad", std::string(static_cast<size_t>(n % 4096), 'x'));
                PlayerPrefs::Save();
            }
        }
        // Seeded moments: a few scheduler slices into the loop, never the same pattern twice.
        usleep(std::uniform_int_distribution<useconds_t>(200, 20000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone before the file is read, and also reaps it.
        waitpid(child, &status, 0);
        std::string text;
        if (!FileIO::ReadAll(PlayerPrefs::FilePath(), text))
            continue;  // killed before its first save
        // With exceptions switched off, a parse error gives a discarded value, which then fails
        // the is_object check below.
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "round " << round << ": " << text.substr(0, 80);
        ASSERT_TRUE(doc["n"].is_number_integer()) << text.substr(0, 80);
        ASSERT_TRUE(doc["pad"].is_string());
        EXPECT_EQ(doc["pad"].get<std::string>().size(), static_cast<size_t>(doc["n"].get<int>() % 4096));
        ++wholeStates;
    }
    // Guards against a run in which each child died before its first save and nothing was checked
    // at all.
    EXPECT_GT(wholeStates, 0);
    // Whatever temp files the kills left are old enough by the next start-up: it takes them.
    std::vector<fs::path> left;
    // Calling rfind with position 0 tests for a prefix. The paths are collected first, so that the
    // same list can be checked again after the restart.
    for (const auto& entry : fs::directory_iterator(fs::path(PlayerPrefs::FilePath()).parent_path()))
        if (entry.path().filename().string().rfind("prefs.json.tmp.", 0) == 0)
            left.push_back(entry.path());
    // Moves the files an hour into the past, since start-up leaves fresh ones alone.
    for (const fs::path& temp : left)
        fs::last_write_time(temp, fs::file_time_type::clock::now() - std::chrono::hours(1));
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("n"));
    for (const fs::path& temp : left)
        EXPECT_FALSE(fs::exists(temp)) << temp;
}

// A save killed before its rename leaves "prefs.json.tmp.XXXXXX": the next start removes
// it once it is old, keeps a fresh one (a writer may be at work) and reads the whole file.
TEST_F(PlayerPrefsTest, StartUpRemovesOldTempFilesOfKilledSavesOnly) {
    PlayerPrefs::SetInt("kept", 7);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The world goes before the temp files are planted, so it is the new one below that meets
    // them.
    world_.reset();
    const std::string old = PlayerPrefs::FilePath() + ".tmp.k1LLed";
    const std::string fresh = PlayerPrefs::FilePath() + ".tmp.n0wIsh";
    std::ofstream(old, std::ios::binary) << "{\"kept\": ";
    std::ofstream(fresh, std::ios::binary) << "{";
    // Only the age sets the two files apart for the clean-up: this one is ten minutes old, the
    // other was written just now.
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::minutes(10));
    Debug::ClearCapture();
    world_ = std::make_unique<World>();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 7);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(Debug::Contains("FileIO: removed " + old + ", left by a save that did not finish"));
}

}  // namespace
