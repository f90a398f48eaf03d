/*
 * Exercises file reading, atomic replacement, the check of the game's own folders and the clean-up
 * of abandoned temp files, all on a real file system. Each fixture builds a fresh folder in SetUp
 * and removes the tree in TearDown, so a test sees just the files it made. Failures are checked
 * through the returned bool together with the error text. Two tests run threads against one path,
 * to show that readers and clean-ups can overlap with writers.
 */
#include "engine/io/FileIO.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/testing/WorldFixture.h"

using engine::FileIO;
namespace fs = std::filesystem;

namespace {

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testing_support::MakeFreshDataHome(); }
    void TearDown() override { testing_support::RemoveTree(dir_); }
    std::string dir_;
};

TEST_F(FileIOTest, AtomicWriteReplacesWholeFileAndLeavesNoTemp) {
    const std::string path = dir_ + "/data.json";
    // The long text comes first, so that an overwrite in place would leave old bytes behind
    // "short".
    ASSERT_TRUE(FileIO::WriteAtomic(path, std::string(100000, 'a')));
    ASSERT_TRUE(FileIO::WriteAtomic(path, "short"));
    std::string text;
    ASSERT_TRUE(FileIO::ReadAll(path, text));
    EXPECT_EQ(text, "short");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(FileIOTest, FailuresComeBackAsTextNotAsPartialData) {
    // The text starts filled, to prove that a failed read clears it and the caller cannot take old
    // content for the file's.
    std::string text = "stale";
    std::string error;
    EXPECT_FALSE(FileIO::ReadAll(dir_ + "/missing", text, &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(FileIO::ReadAll(dir_, text, &error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_FALSE(FileIO::WriteAtomic(dir_ + "/no/such/folder/file", "x", &error));
    // Searched for rather than compared, so the message may say more than the system's error text.
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(FileIOTest, AFifoIsRefusedWithoutBlockingAndSavedFilesMustNotBeLinks) {
    const std::string fifo = dir_ + "/prefs.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text, error;
    // An ordinary blocking open of a FIFO for reading waits until a writer appears. There is none
    // here, so a ReadAll that opened it that way would hang the test.
    EXPECT_FALSE(FileIO::ReadAll(fifo, text, &error));
    EXPECT_EQ(error, "Not a regular file");
    EXPECT_FALSE(FileIO::ReadSaved(fifo, text, &error));

    const std::string real = dir_ + "/real.json";
    ASSERT_TRUE(FileIO::WriteAtomic(real, "{}"));
    const std::string link = dir_ + "/link.json";
    fs::create_symlink(real, link);
    // The two readers differ in this one point: ReadAll follows a link to a regular file,
    // ReadSaved refuses the link itself.
    EXPECT_TRUE(FileIO::ReadAll(link, text));
    EXPECT_FALSE(FileIO::ReadSaved(link, text, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FileIOTest, APlantedLinkAtTheOldTempNameIsNeverWrittenThrough) {
    const std::string victim = dir_ + "/victim.txt";
    ASSERT_TRUE(FileIO::WriteAtomic(victim, "keep"));
    const std::string path = dir_ + "/prefs.json";
    // A writer that opened the fixed name path + ".tmp" would follow this link and overwrite
    // "keep" in the victim.
    fs::create_symlink(victim, path + ".tmp");
    ASSERT_TRUE(FileIO::WriteAtomic(path, "new"));
    std::string text;
    ASSERT_TRUE(FileIO::ReadAll(victim, text));
    EXPECT_EQ(text, "keep");
    // ReadSaved refuses links, so its success also shows that the saved file is a file of its own.
    ASSERT_TRUE(FileIO::ReadSaved(path, text));
    EXPECT_EQ(text, "new");
    // Only the planted link is left beside the file: no temp file of ours stays.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        (void)e;
        ++entries;
    }
    // The three are victim.txt, prefs.json and the link prefs.json.tmp.
    EXPECT_EQ(entries, 3);
}

TEST_F(FileIOTest, ConcurrentWritersNeverShowAReaderAnEmptyOrMixedFile) {
    const std::string path = dir_ + "/shared.json";
    // The versions differ in both letter and length, so an empty, cut or mixed read equals none of
    // them.
    const std::vector<std::string> versions = {std::string(5000, 'a'), std::string(3000, 'b'),
                                               std::string(8000, 'c'), std::string(10, 'd')};
    // The file must exist before the reader starts, or its first reads would fail and count as
    // bad.
    ASSERT_TRUE(FileIO::WriteAtomic(path, versions[0]));
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    // Each writer keeps its own copy of w, because the loop variable changes while the threads
    // run. The path and the versions are shared by reference and outlive the threads, which are
    // joined below.
    for (size_t w = 0; w < versions.size(); ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 40; ++i)
                FileIO::WriteAtomic(path, versions[w]);
        });
    // Plain integers are enough: the reader alone touches them while it runs, and the test looks
    // at them after the join.
    int bad = 0, reads = 0;
    std::thread reader([&] {
        std::string text;
        while (!stop.load()) {
            if (!FileIO::ReadSaved(path, text) ||
                std::find(versions.begin(), versions.end(), text) == versions.end())
                ++bad;
            ++reads;
        }
    });
    for (auto& t : writers)
        t.join();
    // The reader is stopped after the last writer has ended, so it keeps reading through all the
    // replacements.
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
}

}  // namespace

namespace {

// The game's own folders: links to folders outside them are refused, everything else is fine.
class OwnFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = testing_support::MakeFreshDataHome();
        own_ = base_ + "/own";
        // The outside folder is a sibling of own_ under the same base, so one RemoveTree clears
        // both.
        outside_ = base_ + "/outside";
        fs::create_directories(own_ + "/inner/deeper");
        fs::create_directories(outside_);
        std::ofstream(outside_ + "/file.txt") << "x";
    }
    void TearDown() override { testing_support::RemoveTree(base_); }
    std::string base_, own_, outside_;
};

TEST_F(OwnFolderTest, PlainMissingAndInnerLinksAreAccepted) {
    EXPECT_TRUE(FileIO::CheckOwnFolder(own_));
    // A folder that does not exist yet is accepted, so the check can run before the folder is
    // made.
    EXPECT_TRUE(FileIO::CheckOwnFolder(base_ + "/not-yet-made"));
    fs::create_directory_symlink(own_ + "/inner/deeper", own_ + "/shortcut");  // stays inside
    fs::create_symlink(outside_ + "/file.txt", own_ + "/inner/file-link");     // a file, not a folder
    fs::create_directory_symlink(base_ + "/nowhere", own_ + "/dangling");      // leads nowhere
    std::string error;
    EXPECT_TRUE(FileIO::CheckOwnFolder(own_, &error)) << error;
}

TEST_F(OwnFolderTest, LinksLeadingOutsideAreRefusedAtAnyDepth) {
    struct Case {
        const char* label;
        std::string folder;
        std::string link;
    };
    const Case cases[] = {
        {"the folder itself", base_ + "/own-link", base_ + "/own-link"},
        {"a folder inside", own_, own_ + "/escape"},
        {"a folder deeper inside", own_, own_ + "/inner/deeper/escape"},
        {"a link to the parent", own_, own_ + "/inner/up"},
    };
    for (const Case& c : cases) {
        // The target follows from the label. A link that is itself the folder is refused even
        // though it points at the good own_. The link to the parent leads to base_, which contains
        // own_ again, so a walk that followed it would go round in circles.
        std::string target = std::string(c.label) == "a link to the parent" ? base_ : outside_;
        if (std::string(c.label) == "the folder itself")
            target = own_;
        fs::create_directory_symlink(target, c.link);
        std::string error;
        EXPECT_FALSE(FileIO::CheckOwnFolder(c.folder, &error)) << c.label;
        EXPECT_NE(error.find("symbolic link"), std::string::npos) << c.label << ": " << error;
        // Three rows check the same own_, so a link left behind would make the later ones fail for
        // the wrong reason.
        fs::remove(c.link);
    }
}

}  // namespace

namespace {

// What writers killed mid-save leave beside their file, and what the start-up clean-up takes.
class StaleTempTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Silences the log on stderr; the clean-up test still reads its messages from the capture.
        engine::Debug::SetStderr(false);
        dir_ = testing_support::MakeFreshDataHome();
    }
    void TearDown() override {
        // Closing the descriptors is what gives up the locks taken by Lock.
        for (int fd : held_)
            ::close(fd);
        testing_support::RemoveTree(dir_);
    }
    // Creates a file that looks ageSeconds old. The default text is JSON cut off in the middle,
    // like an interrupted save.
    std::string Make(const std::string& name, double ageSeconds, const std::string& text = "{\"half") {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        Age(path, ageSeconds);
        return path;
    }
    static void Age(const std::string& path, double ageSeconds) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        timespec times[2] = {now, now};
        // Entry 1 is the modification time and entry 0 the access time, so only the modification
        // time moves into the past.
        times[1].tv_sec -= static_cast<time_t>(ageSeconds);
        // Without AT_SYMLINK_NOFOLLOW, ageing a link would change its target and leave the link
        // itself fresh.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }
    // Another open of the file holds its lock, as a live writer does.
    void Lock(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // flock ties a lock to the open file, not to the process, so this one also stands against
        // another open made by the clean-up in this same process. LOCK_NB makes a taken lock fail
        // at once instead of waiting.
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        // The descriptor stays open until TearDown, since closing it would drop the lock.
        held_.push_back(fd);
    }
    std::string dir_;
    std::vector<int> held_;
};

TEST_F(StaleTempTest, OnlyOldUnlockedRegularTempsOfTheTargetAreRemoved) {
    const std::string target = Make("prefs.json", 3600, "{}");
    const std::string stale = Make("prefs.json.tmp.Ab3xYz", 3600);
    // Five seconds past the limit is just old enough to count as stale.
    const std::string staleToo = Make("prefs.json.tmp.000000", FileIO::kStaleTempSeconds + 5);
    const std::vector<std::string> kept = {
        Make("prefs.json.tmp.fresh1", 0),         // a writer may be about to lock it
        Make("prefs.json.tmp.Locked", 3600),      // a live writer holds it
        Make("prefs.json.tmp", 3600),             // not our pattern
        Make("prefs.json.tmp.abc", 3600),         // too short
        Make("prefs.json.tmp.abcdefg", 3600),     // too long
        Make("prefs.json.tmp.ab-d_f", 3600),      // not mkostemp's letters
        Make("other.json.tmp.Ab3xYz", 3600),      // another target's
        Make("xprefs.json.tmp.Ab3xYz", 3600),     // another target's
        Make("prefs.json.bak", 3600),
    };
    Lock(dir_ + "/prefs.json.tmp.Locked");
    fs::create_directory(dir_ + "/prefs.json.tmp.Folder");
    const std::string victim = Make("victim.txt", 3600, "keep");
    fs::create_symlink(victim, dir_ + "/prefs.json.tmp.Linked");
    // The link is made as old as the rest, so its age cannot be the reason it survives.
    Age(dir_ + "/prefs.json.tmp.Linked", 3600);

    // Drops earlier messages, so that the count below covers this clean-up alone.
    engine::Debug::ClearCapture();
    EXPECT_EQ(FileIO::RemoveStaleTemps(target), 2);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staleToo));
    for (const std::string& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::is_directory(dir_ + "/prefs.json.tmp.Folder"));
    EXPECT_TRUE(fs::is_symlink(dir_ + "/prefs.json.tmp.Linked"));
    std::string text;
    ASSERT_TRUE(FileIO::ReadAll(victim, text));
    EXPECT_EQ(text, "keep");
    ASSERT_TRUE(FileIO::ReadAll(target, text));
    EXPECT_EQ(text, "{}");
    int lines = 0;
    for (const auto& entry : engine::Debug::Captured())
        if (entry.message.find("left by a save that did not finish") != std::string::npos)
            ++lines;
    // One log line for each of the two removed files.
    EXPECT_EQ(lines, 2);
    // A missing folder or a folder-less name is nothing to clean.
    EXPECT_EQ(FileIO::RemoveStaleTemps(dir_ + "/no/such/prefs.json", 0), 0);
    // A path ending in a slash has an empty file name, so there is no target whose temps could
    // match.
    EXPECT_EQ(FileIO::RemoveStaleTemps(dir_ + "/", 0), 0);
}

TEST_F(StaleTempTest, AFolderCleanUpTakesTheTempsOfFilesWithTheSuffixOnly) {
    const std::string a = Make("logo.tovc.tmp.q1W2e3", 3600);
    const std::string b = Make("banner.tovc.tmp.Z9y8X7", 3600);
    // Has the same ending as the banner temp, so the missing .tovc suffix is the only thing that
    // saves it.
    const std::string foreign = Make("notes.txt.tmp.Z9y8X7", 3600);
    // Nothing stands before the suffix here, so it is not the temp of any named file and stays.
    const std::string bare = Make(".tovc.tmp.Z9y8X7", 3600);
    EXPECT_EQ(FileIO::RemoveStaleTempsIn(dir_, ".tovc"), 2);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(bare));
}

// Writers in the same process as the clean-up: a temp in use is locked, so with no age at
// all the clean-up still never takes a file a writer is about to rename.
TEST_F(StaleTempTest, CleanUpsDuringWritesNeverBreakASave) {
    const std::string path = dir_ + "/shared.json";
    std::atomic<bool> stop{false};
    std::atomic<int> failed{0};
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i)
            if (!FileIO::WriteAtomic(path, std::string(static_cast<size_t>(1000 + i), 'w')))
                ++failed;
        stop = true;
    });
    // Runs the clean-up over and over for as long as the writer is saving, with an age limit of 0
    // so that the lock is the only protection left.
    while (!stop.load())
        FileIO::RemoveStaleTemps(path, 0);
    writer.join();
    EXPECT_EQ(failed.load(), 0);
    std::string text;
    ASSERT_TRUE(FileIO::ReadSaved(path, text));
    // The last pass has i = 299, which gives 1000 + 299 = 1299 letters.
    EXPECT_EQ(text, std::string(1299, 'w'));
}

}  // namespace
