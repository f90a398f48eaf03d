/*
 * Checks a file cache and its registry by running them in a real engine world on a throw-away data
 * folder. A test writes through the cacher or plants files straight on disk, then looks at the
 * files, the registry's ordered lists and the captured log. Restart starts a new world on the same
 * folder, and the following TovBaseCacher::Instance() call is where tests expect loading, expiry
 * and rebuilding to happen. The registry is saved on an application pause, so a test that needs it
 * after a restart calls Pause first. Time comes from now_, which tests move by hand.
 */
#include "framework/cache/TovBaseCacher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/cache/TovBaseCacherRegistry.h"
#include "tests/testing/ParamNames.h"
#include "tests/testing/WorldFixture.h"

namespace fs = std::filesystem;
using Tov::Base::Caching::TovBaseCacher;
using Tov::Base::Caching::Services::CacheTime;
using Tov::Base::Caching::Services::FormatCacheTime;
using Tov::Base::Caching::Services::ParseCacheTime;
using Tov::Base::Caching::Services::TovBaseCacherRegistry;

namespace {

// Must equal the key the registry stores itself under, because tests both read the saved text and
// plant broken text through it.
const char* kPrefsKey = "Tov.Base.Caching.Services.TovBaseCacherRegistry";
const CacheTime kStart = CacheTime(std::chrono::hours(24 * 20000));  // a fixed day in 2024

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Runs of the process: each Restart() ends the world and makes a new one on the same
// data folder, as a restarted app would see it. The registry's clock is injected.
class CacherTest : public ::testing::Test {
protected:
    // The data folder has to exist before the first world starts on it. No cacher is created here,
    // so a test can still change the disk before its first Instance() call.
    CacherTest() {
        engine::Debug::SetStderr(false);
        dataHome_ = testing_support::MakeFreshDataHome();
        Restart(kStart);
    }
    // The world goes first, so that nothing in it is still at work when its folder is removed.
    ~CacherTest() override {
        world_.reset();
        testing_support::RemoveTree(dataHome_);
    }
    // The old world is destroyed before the new one is built, so the two never overlap. The log is
    // cleared between them, which means that later log checks see the new run only and not
    // messages from the old one's shutdown.
    void Restart(CacheTime now) {
        world_.reset();
        engine::Debug::ClearCapture();
        world_ = std::make_unique<engine::World>();
        now_ = now;
        // The lambda reads now_ at each call instead of copying it, so a test can move time within
        // a run by assigning now_. It holds this, so the clock must not be asked after the fixture
        // is gone.
        TovBaseCacherRegistry::SetClock([this] { return now_; });
    }
    void Step(int n = 1) { world_->StepFrames(n, 0.02f); }
    // Pauses and resumes at once: the pause triggers the save, and the resume lets later Step
    // calls run in an unpaused world.
    void Pause() {
        world_->SetApplicationPaused(true);
        world_->SetApplicationPaused(false);
    }
    std::string Root() const { return dataHome_ + "/TovBaseCacher"; }
    // Mirrors the cacher's layout on disk: key "k" and name "a" give <data
    // folder>/TovBaseCacher/k/a.tovc. The extension is added here, so callers pass the bare name.
    std::string FilePath(const std::string& key, const std::string& name) const {
        return Root() + "/" + key + "/" + name + ".tovc";
    }
    // Goes round the cacher, so the registry knows nothing of the file. Unlike FilePath, it takes
    // the path with its extension, which lets tests plant files of other kinds and at other
    // depths.
    void PutFile(const std::string& relative, const std::string& content = "x") {
        fs::path p = fs::path(Root()) / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // Turns the callback into a return value by stepping frames until it has come. An empty result
    // means either a null delivery or no callback within 10 frames; started tells whether the read
    // was accepted at all.
    std::optional<std::vector<std::uint8_t>> ReadNow(TovBaseCacher* c, const std::string& key,
                                                     const std::string& name, bool* started = nullptr) {
        bool called = false;
        std::optional<std::vector<std::uint8_t>> out;
        bool ok = c->ReadFromCache(key, name, [&](const std::vector<std::uint8_t>* bytes) {
            called = true;
            if (bytes)
                out = *bytes;
        });
        if (started)
            *started = ok;
        // Checked before any frame has run: a callback made from inside ReadFromCache would
        // already have set called.
        EXPECT_FALSE(called) << "the callback comes in a later frame";
        // The limit of 10 frames keeps a read that never answers from hanging the test.
        for (int i = 0; i < 10 && !called; ++i) Step();
        return out;
    }

    std::string dataHome_;
    std::unique_ptr<engine::World> world_;
    CacheTime now_;
};

TEST(CacherRegistrySerializerTest, RoundTripsTheRegistryInOrderAndRefusesBadText) {
    const Tov::Base::Caching::Services::TovBaseCacherRegistrySerializer& serializer =
        Tov::Base::Caching::Services::TovBaseCacherRegistry::Instance().registrySerializer;
    // Keys "b", "a" and files "z", "a" are out of alphabetical order on purpose, so a serializer
    // that sorted them would fail the comparison. The empty key "a" must come back as well.
    const Tov::Base::Caching::Services::RegistryCollection registry = {
        {"b", {{"z", kStart}, {"a", kStart + std::chrono::hours(1)}}}, {"a", {}}};
    std::string text;
    ASSERT_TRUE(serializer.ToJson(registry, text));
    Tov::Base::Caching::Services::RegistryCollection back;
    ASSERT_TRUE(serializer.FromJson(text, back));
    EXPECT_EQ(back, registry);
    // The faults go one level deeper each time: no JSON, no object at the top, a key without an
    // object, a file without a string, and a string that is no time.
    for (const char* bad : {"", "[]", R"({"a": 1})", R"({"a": {"f": 5}})", R"({"a": {"f": "not a time"}})"}) {
        // The target starts with contents, which shows that a failed parse leaves it as it was
        // instead of clearing or half filling it.
        Tov::Base::Caching::Services::RegistryCollection untouched = registry;
        EXPECT_FALSE(serializer.FromJson(bad, untouched)) << bad;
        EXPECT_EQ(untouched, registry) << bad;
    }
}

TEST_F(CacherTest, WriteThenReadDeliversTheBytesInALaterFrame) {
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("TovCrosspromotion", "teaser.png", Bytes("PNGDATA")));
    EXPECT_TRUE(fs::exists(FilePath("TovCrosspromotion", "teaser.png")));
    EXPECT_TRUE(cacher->IsCached("TovCrosspromotion", "teaser.png"));
    bool started = false;
    auto bytes = ReadNow(cacher, "TovCrosspromotion", "teaser.png", &started);
    EXPECT_TRUE(started);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, Bytes("PNGDATA"));
    // The 7 is the length of "PNGDATA", so the log reports the size actually read.
    EXPECT_TRUE(engine::Debug::Contains("Returning a cached file.\n Bytes: 7"));
    EXPECT_EQ(cacher->gameObject()->name(), "TovBaseCacher");
    // A persistent object is kept when scenes change, which a pending read depends on;
    // ReadSurvivesASceneChange tests that effect.
    EXPECT_TRUE(cacher->gameObject()->persistent());
}

TEST_F(CacherTest, ReadOfUncachedFileReturnsFalseAndNeverCallsBack) {
    auto* cacher = TovBaseCacher::Instance();
    bool called = false;
    EXPECT_FALSE(cacher->ReadFromCache("k", "absent", [&](auto*) { called = true; }));
    // On disk but not registered is not cached either.
    PutFile("k/unregistered.tovc");
    EXPECT_FALSE(cacher->IsCached("k", "unregistered"));
    // A few frames pass before the check, because a wrong callback would come late and not during
    // the call.
    Step(5);
    EXPECT_FALSE(called);
}

// Being cached takes both a registry entry and a file on disk. This is the case with the entry
// alone; the test above covers the file alone.
TEST_F(CacherTest, RegisteredButDeletedFileIsNotCached) {
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("k", "a", Bytes("1")));
    fs::remove(FilePath("k", "a"));
    EXPECT_FALSE(cacher->IsCached("k", "a"));
}

TEST_F(CacherTest, RewriteReplacesFileAndRefreshesTime) {
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("k", "a", Bytes("old contents")));
    // The second write happens an hour later, so the entry's time shows whether it was refreshed
    // or left at kStart.
    now_ += std::chrono::hours(1);
    ASSERT_TRUE(cacher->WriteToCache("k", "a", Bytes("new")));
    EXPECT_TRUE(engine::Debug::Contains("Deleting previously cached file."));
    EXPECT_EQ(*ReadNow(cacher, "k", "a"), Bytes("new"));
    // Collection() is a list of keys in order, each paired with its list of file and time pairs;
    // at(0).second is therefore the file list of "k".
    auto& files = TovBaseCacherRegistry::Instance().Collection().at(0).second;
    // One entry after two writes: a rewrite updates the existing entry and adds no duplicate.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].second, now_);
}

struct UnsafeCase {
    std::string key;
    std::string name;
};

class UnsafeNameTest : public CacherTest, public ::testing::WithParamInterface<UnsafeCase> {};

// The three calls must each refuse the pair by themselves, since a caller may read or ask without
// having written. The null callback is never needed, as the read is turned down before it starts.
TEST_P(UnsafeNameTest, IsRefusedWithAnErrorAndTouchesNothingOutside) {
    auto* cacher = TovBaseCacher::Instance();
    const UnsafeCase& c = GetParam();
    EXPECT_FALSE(cacher->WriteToCache(c.key, c.name, Bytes("evil")));
    EXPECT_FALSE(cacher->IsCached(c.key, c.name));
    EXPECT_FALSE(cacher->ReadFromCache(c.key, c.name, nullptr));
    EXPECT_GE(engine::Debug::Count(engine::LogType::Error), 1);
    // A refused write must leave no entry either, or the bad name would be saved with the
    // registry.
    EXPECT_TRUE(TovBaseCacherRegistry::Instance().Collection().empty());
    // Nothing appeared anywhere under the data folder but the cache root.
    for (auto& e : fs::recursive_directory_iterator(dataHome_))
        EXPECT_TRUE(e.path().string().rfind(Root(), 0) == 0 || e.path().filename() == "prefs.json")
            << e.path();
}

// The bad part is tried once as key and once as name where both make sense. The length 3 in
// std::string("a\0b", 3) is needed, because without it the string would end at the zero byte and
// be a plain "a". The key "." would make the cache root itself the key's folder.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeNameTest,
                         ::testing::Values(UnsafeCase{"..", "escape"}, UnsafeCase{"k", ".."},
                                           UnsafeCase{"../..", "escape"}, UnsafeCase{"k", "../../escape"},
                                           UnsafeCase{"/tmp", "escape"}, UnsafeCase{"k", "/etc/escape"},
                                           UnsafeCase{"k", "a\\b"}, UnsafeCase{"k", std::string("a\0b", 3)},
                                           UnsafeCase{".", "escape"}),
                         testing_support::ParamName());

TEST_F(CacherTest, EmptyNamesFailWithoutError) {
    auto* cacher = TovBaseCacher::Instance();
    EXPECT_FALSE(cacher->WriteToCache("", "a", Bytes("1")));
    EXPECT_FALSE(cacher->WriteToCache("k", "", Bytes("1")));
    EXPECT_FALSE(cacher->IsCached("", ""));
    // An empty key gives an empty path and not the root; otherwise the whole cache would pass for
    // the folder of one key.
    EXPECT_EQ(TovBaseCacher::GetCachePath(""), "");
    EXPECT_EQ(TovBaseCacher::GetCachePath("k"), Root() + "/k");
}

TEST_F(CacherTest, NothingReachesPreferencesWithoutAPause) {
    auto* cacher = TovBaseCacher::Instance();
    for (int i = 0; i < 5; ++i) cacher->WriteToCache("k", "f" + std::to_string(i), Bytes("1"));
    // The folder is fresh for each test, so a preferences file could only come from these five
    // writes.
    EXPECT_FALSE(fs::exists(engine::PlayerPrefs::FilePath()));
    Pause();
    EXPECT_TRUE(engine::Debug::Contains("Application pause, trying to save registry."));
    EXPECT_TRUE(engine::Debug::Contains("Saving registry"));
    EXPECT_TRUE(TovBaseCacherRegistry::Instance().IsRegistrySaved());
    // Without this the "Saving registry" line of the first pause would still be in the log and
    // fail the last check.
    engine::Debug::ClearCapture();
    Pause();
    EXPECT_TRUE(engine::Debug::Contains("Application pause, trying to save registry."));
    EXPECT_FALSE(engine::Debug::Contains("Saving registry")) << "an unchanged registry is not written again";
}

TEST_F(CacherTest, RegistrySurvivesRestartWithItsTimes) {
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("TovCrosspromotion", "b.png", Bytes("b")));
    ASSERT_TRUE(cacher->WriteToCache("TovCrosspromotion", "a.png", Bytes("a")));
    ASSERT_TRUE(cacher->WriteToCache("Other", "c", Bytes("c")));
    Pause();

    // One day later is well inside the 14-day limit, so nothing expires and the lists can be
    // compared whole.
    Restart(kStart + std::chrono::hours(24));
    TovBaseCacher::Instance();
    EXPECT_TRUE(engine::Debug::Contains("Registry loaded"));
    EXPECT_FALSE(engine::Debug::Contains("Rebuilding registry"));
    auto& reg = TovBaseCacherRegistry::Instance();
    EXPECT_EQ(reg.GetRegisteredCacheKeys(), (std::vector<std::string>{"TovCrosspromotion", "Other"}));
    // "b.png" was written first and stays first, so the order of writing survives the saved text.
    EXPECT_EQ(reg.GetRegisteredFileNames("TovCrosspromotion"), (std::vector<std::string>{"b.png", "a.png"}));
    EXPECT_EQ(reg.Collection()[0].second[0].second, kStart) << "the stored time, not the new run's";
    EXPECT_TRUE(TovBaseCacher::Instance()->IsCached("Other", "c"));

    // The stored text: pretty JSON, ISO times with seven fraction digits and an offset.
    std::string text = engine::PlayerPrefs::GetString(kPrefsKey);
    // Four spaces of indentation mark a key at the first level of the JSON object.
    EXPECT_NE(text.find("\n    \"TovCrosspromotion\": {"), std::string::npos) << text;
    EXPECT_NE(text.find(FormatCacheTime(kStart)), std::string::npos) << text;
}

TEST_F(CacherTest, TimeFormatRoundTripsAtFullPrecision) {
    // kStart is a whole second, so the added 1234567 ticks are the entire fraction. It reads
    // ".1234567" below, which makes one tick 100 ns.
    CacheTime t = kStart + CacheTime::duration(1234567);
    std::string text = FormatCacheTime(t);
    ASSERT_EQ(text.size(), 33u) << text;  // yyyy-mm-ddThh:mm:ss.fffffff+hh:mm
    // The date and time take the first 19 characters, the dot and seven digits the next 8, and the
    // offset the last 6, which adds up to 33.
    EXPECT_EQ(text.substr(19, 8), ".1234567");
    CacheTime back;
    ASSERT_TRUE(ParseCacheTime(text, back));
    EXPECT_EQ(back, t);
    // In turn: empty text, a month 13, a missing offset, no date at all, and a good time with text
    // after it. The last shows that the whole string has to be used up.
    for (const char* bad : {"", "2024-13-01T00:00:00.0000000+00:00", "2024-01-01T00:00:00.0000000",
                            "yesterday", "2024-01-01T00:00:00.0000000+00:00 trailing"})
        EXPECT_FALSE(ParseCacheTime(bad, back)) << bad;
}

TEST_F(CacherTest, ExpiryAtStartupDeletesOldFilesKeepsTheBoundaryAndDropsEmptyKeys) {
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("old", "a", Bytes("1")));  // at kStart
    ASSERT_TRUE(cacher->WriteToCache("mixed", "old", Bytes("1")));
    // Moves the clock within the same run, so "mixed" holds one file that will be 15 days old and
    // one that will be exactly 14.
    now_ = kStart + std::chrono::hours(24);
    ASSERT_TRUE(cacher->WriteToCache("mixed", "boundary", Bytes("1")));
    Pause();

    // 15 days after the first writes, exactly 14 days after the boundary write.
    Restart(kStart + std::chrono::hours(24 * 15));
    TovBaseCacher::Instance();
    auto& reg = TovBaseCacherRegistry::Instance();
    EXPECT_FALSE(fs::exists(FilePath("old", "a")));
    EXPECT_FALSE(fs::exists(Root() + "/old")) << "the now empty folder goes in the same start-up";
    EXPECT_FALSE(fs::exists(FilePath("mixed", "old")));
    EXPECT_TRUE(fs::exists(FilePath("mixed", "boundary"))) << "exactly at the limit stays";
    EXPECT_EQ(reg.GetRegisteredCacheKeys(), std::vector<std::string>{"mixed"});
    EXPECT_EQ(reg.GetRegisteredFileNames("mixed"), std::vector<std::string>{"boundary"});
    // Expiry changed the registry after it was loaded, so it counts as unsaved until the next
    // pause.
    EXPECT_FALSE(reg.IsRegistrySaved());
    EXPECT_TRUE(engine::Debug::Contains("Removing a cached file.\n Cache key: old\n File name: a"));

    // Aging past the limit during a run changes nothing until the next start.
    now_ += std::chrono::hours(24 * 30);
    EXPECT_TRUE(TovBaseCacher::Instance()->IsCached("mixed", "boundary"));
}

TEST_F(CacherTest, FirstRunRegistersEveryCacheFileAndExpiresNothing) {
    // The world is ended before the files are planted, so they are in place before the next run
    // begins.
    world_.reset();
    PutFile("k1/a.tovc");
    PutFile("k1/b.tovc");
    PutFile("k1/notes.txt");
    PutFile("k2/deep/c.tovc");    // deeper folders are ignored
    PutFile("loose.tovc");        // files in the root are ignored
    PutFile("other/readme.txt");  // no cache files and not removable
    Restart(kStart);
    TovBaseCacher::Instance();
    EXPECT_TRUE(engine::Debug::Contains("Rebuilding registry"));
    auto& reg = TovBaseCacherRegistry::Instance();
    EXPECT_EQ(reg.GetRegisteredCacheKeys(), std::vector<std::string>{"k1"});
    // Directory listings come in no fixed order, so this comparison holds only if found files are
    // registered in sorted order.
    EXPECT_EQ(reg.GetRegisteredFileNames("k1"), (std::vector<std::string>{"a", "b"}));
    // A found file gets the registry's current time, as its real age in the cache is unknown. It
    // thus has the full 14 days ahead of it.
    EXPECT_EQ(reg.Collection()[0].second[0].second, kStart);
    EXPECT_TRUE(fs::exists(Root() + "/other/readme.txt"));
    // Start-up tries to remove a folder without cache files, but "other" still holds readme.txt.
    // The failure is logged and start-up carries on.
    EXPECT_TRUE(engine::Debug::Contains(
        "Unable to remove an empty directory from the cache content. Directory name: other"));
    EXPECT_TRUE(TovBaseCacher::Instance()->IsCached("k1", "a"));
}

// Writes killed before their rename leave "<name>.tovc.tmp.XXXXXX": start-up removes the old
// ones, so a folder holding nothing else goes too; other files stay.
TEST_F(CacherTest, StartupRemovesTempFilesOfKilledWritesAndTheFoldersTheyKept) {
    world_.reset();
    PutFile("k1/a.tovc");
    PutFile("k1/b.tovc.tmp.Xy12Ab", "half");
    PutFile("k1/notes.txt.tmp.Xy12Ab");
    PutFile("k2/c.tovc.tmp.Qw34Er", "half");
    // PutFile leaves the current time on a file, so the three are set back an hour to count as
    // old. This uses the file system's clock; now_ has no effect on file times.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"k1/b.tovc.tmp.Xy12Ab", "k1/notes.txt.tmp.Xy12Ab", "k2/c.tovc.tmp.Qw34Er"})
        fs::last_write_time(fs::path(Root()) / name, old);
    Restart(kStart);
    TovBaseCacher::Instance();
    EXPECT_FALSE(fs::exists(Root() + "/k1/b.tovc.tmp.Xy12Ab"));
    // Just as old, but it lacks ".tovc" before ".tmp", so it is not one of the cacher's own
    // leftovers and stays.
    EXPECT_TRUE(fs::exists(Root() + "/k1/notes.txt.tmp.Xy12Ab"));
    EXPECT_FALSE(fs::exists(Root() + "/k2"));
    auto& reg = TovBaseCacherRegistry::Instance();
    EXPECT_EQ(reg.GetRegisteredCacheKeys(), std::vector<std::string>{"k1"});
    EXPECT_EQ(reg.GetRegisteredFileNames("k1"), std::vector<std::string>{"a"});
}

TEST_F(CacherTest, StartupDropsDirtyEntriesAndRegistersUnknownFiles) {
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("k", "kept", Bytes("1")));
    ASSERT_TRUE(cacher->WriteToCache("k", "gone", Bytes("1")));
    ASSERT_TRUE(cacher->WriteToCache("folderless", "x", Bytes("1")));
    // Saves all three entries, so the next run loads a registry that no longer agrees with the
    // disk changed below.
    Pause();
    world_.reset();
    fs::remove(FilePath("k", "gone"));
    fs::remove_all(Root() + "/folderless");
    PutFile("k/stranger.tovc");

    Restart(kStart + std::chrono::hours(2));
    TovBaseCacher::Instance();
    auto& reg = TovBaseCacherRegistry::Instance();
    EXPECT_EQ(reg.GetRegisteredCacheKeys(), std::vector<std::string>{"k"});
    // "gone" has lost its file and "folderless" its whole folder, so both entries go. "stranger"
    // is added behind the surviving "kept".
    EXPECT_EQ(reg.GetRegisteredFileNames("k"), (std::vector<std::string>{"kept", "stranger"}));
    EXPECT_EQ(reg.Collection()[0].second[1].second, kStart + std::chrono::hours(2));
    // The text is matched letter for letter as it is logged, so the spelling here has to follow
    // the log message.
    EXPECT_TRUE(engine::Debug::Contains("Registry drity entries"));
    EXPECT_TRUE(engine::Debug::Contains("Registering missing entries"));
}

TEST_F(CacherTest, UnreadableRegistryIsErasedAndRebuiltFromDisk) {
    // Each text fails at another level: no JSON, an array at the top, a string that is no time,
    // and a number in place of a file list.
    for (const char* text : {"not json", "[1,2]", "{\"k\": {\"a\": \"tuesday\"}}", "{\"k\": 3}"}) {
        world_.reset();
        testing_support::RemoveTree(Root());
        PutFile("k/a.tovc");
        // This run exists only to plant the text in the preferences. It never asks for the cacher,
        // so the text is first read after the second Restart.
        Restart(kStart);
        engine::PlayerPrefs::SetString(kPrefsKey, text);
        engine::PlayerPrefs::Save();
        Restart(kStart + std::chrono::hours(1));
        TovBaseCacher::Instance();
        EXPECT_TRUE(engine::Debug::Contains("Loading registry failed")) << text;
        EXPECT_TRUE(engine::Debug::Contains("Rebuilding registry")) << text;
        // The broken text is erased at load, so it can't fail again at the next start. The rebuilt
        // registry is written only by the Pause below.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(kPrefsKey)) << text;
        auto& reg = TovBaseCacherRegistry::Instance();
        EXPECT_EQ(reg.GetRegisteredFileNames("k"), std::vector<std::string>{"a"}) << text;
        EXPECT_FALSE(reg.IsRegistrySaved());
        Pause();
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(kPrefsKey)) << text;
    }
}

TEST_F(CacherTest, FailedReadDeliversNullAndKeepsTheEntry) {
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("k", "a", Bytes("1")));
    bool called = false, gotNull = false;
    ASSERT_TRUE(cacher->ReadFromCache("k", "a", [&](const std::vector<std::uint8_t>* b) {
        called = true;
        gotNull = b == nullptr;
    }));
    // ReadFromCache has already returned true, so the failure can be reported only through the
    // callback, as a null pointer.
    fs::remove(FilePath("k", "a"));  // removed after IsCached said yes
    for (int i = 0; i < 10 && !called; ++i) Step();
    EXPECT_TRUE(called);
    EXPECT_TRUE(gotNull);
    EXPECT_TRUE(engine::Debug::Contains("Error occurred while reading a cached file."));
    // A failed read does not remove the entry, although IsCached now says no because the file is
    // missing.
    EXPECT_TRUE(TovBaseCacherRegistry::Instance().IsEntryRegistered("k", "a"));
}

TEST_F(CacherTest, ClearCacheDeletesRegisteredFilesOnly) {
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("k", "a", Bytes("1")));
    PutFile("k/unregistered.tovc");
    cacher->ClearCache("k");
    EXPECT_FALSE(fs::exists(FilePath("k", "a")));
    // ClearCache works from the registry's list and does not empty the folder, so a file it
    // doesn't know survives.
    EXPECT_TRUE(fs::exists(FilePath("k", "unregistered")));
    EXPECT_TRUE(TovBaseCacherRegistry::Instance().GetRegisteredCacheKeys().empty());
}

TEST_F(CacherTest, ReadSurvivesASceneChange) {
    engine::SceneManager::AddToBuild("Next", [] { engine::GameObject::Create("Thing"); });
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("k", "a", Bytes("abc")));
    bool called = false;
    ASSERT_TRUE(cacher->ReadFromCache("k", "a", [&](auto* b) { called = b != nullptr; }));
    // The scene changes while the read is still pending. The callback sets called only for
    // non-null bytes, so a read cut short would fail the test too.
    engine::SceneManager::LoadScene("Next");
    for (int i = 0; i < 10 && !called; ++i) Step();
    EXPECT_TRUE(called);
}

}  // namespace

namespace {

// Covers two layouts: the cache root is itself a link, or a real root holds one linked key folder.
// In both the whole cache is refused, even for "k/a.tovc", which lies in a real folder.
TEST_F(CacherTest, ACacheFolderLinkedOutsideIsRefusedAndNothingThereIsDeletedOrWritten) {
    // Lies beside the data folder and not in it, so the fixture's clean-up doesn't reach it and
    // the test removes it at the end.
    const std::string outside = dataHome_ + "-outside";
    for (bool rootIsLink : {true, false}) {
        world_.reset();
        testing_support::RemoveTree(Root());
        testing_support::RemoveTree(outside);
        // Start-up removes empty cache folders, so this empty one would vanish if start-up
        // followed the link.
        fs::create_directories(outside + "/empty");
        if (rootIsLink) {
            fs::create_directory_symlink(outside, Root());
        } else {
            PutFile("k/a.tovc");
            fs::create_directory_symlink(outside, Root() + "/escape");
        }
        Restart(kStart);
        auto* cacher = TovBaseCacher::Instance();
        EXPECT_TRUE(fs::exists(outside + "/empty")) << rootIsLink;  // start-up deleted nothing there
        EXPECT_FALSE(cacher->WriteToCache("empty", "a", Bytes("1"))) << rootIsLink;
        EXPECT_FALSE(cacher->WriteToCache("escape", "a", Bytes("1"))) << rootIsLink;
        EXPECT_FALSE(cacher->IsCached("k", "a"));
        EXPECT_TRUE(fs::is_empty(outside + "/empty"));
        EXPECT_FALSE(fs::exists(outside + "/a.tovc"));
        // Restart cleared the log, so the count covers start-up and the two refused writes
        // together: the refusal is logged once, not per call.
        EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1) << rootIsLink;
        EXPECT_TRUE(engine::Debug::Contains("is refused")) << rootIsLink;
        Step(3);  // the game goes on
    }
    world_.reset();
    testing_support::RemoveTree(Root());
    testing_support::RemoveTree(outside);
}

TEST_F(CacherTest, NamesThatAreNotUtf8NeverStopTheRegistryFromSaving) {
    // In UTF-8 the byte E9 opens a three-byte sequence, and here nothing follows it. The registry
    // is stored as JSON, which has to be UTF-8, so one such name could spoil the saving of all
    // entries.
    const std::string bad = "caf\xE9";  // Latin-1, not UTF-8
    EXPECT_FALSE(TovBaseCacher::IsSafeName(bad));
    auto* cacher = TovBaseCacher::Instance();
    EXPECT_FALSE(cacher->WriteToCache("k", bad, Bytes("1")));
    EXPECT_FALSE(cacher->WriteToCache(bad, "a", Bytes("1")));
    ASSERT_TRUE(cacher->WriteToCache("k", "good", Bytes("1")));
    // Files planted under such names are left alone at start-up.
    world_.reset();
    PutFile("k/" + bad + ".tovc");
    PutFile(bad + "/a.tovc");
    Restart(kStart);
    auto& reg = TovBaseCacherRegistry::Instance();
    // Comes before Instance(), so the bad entry is already in the registry when start-up and the
    // save have to cope with it.
    reg.UpdateEntry("k", bad);  // even one that got in some other way
    TovBaseCacher::Instance();
    Pause();
    EXPECT_TRUE(reg.IsRegistrySaved());
    Restart(kStart + std::chrono::hours(1));
    TovBaseCacher::Instance();
    // The bad entry is gone after the reload, yet its file is still on disk, as the next check
    // shows.
    EXPECT_EQ(TovBaseCacherRegistry::Instance().GetRegisteredFileNames("k"), std::vector<std::string>{"good"});
    EXPECT_TRUE(fs::exists(FilePath("k", bad)));
}

TEST_F(CacherTest, DatesFromAClockFarOffStillSaveAndReload) {
    using std::chrono::hours;
    const Tov::Base::Caching::Services::TovBaseCacherRegistrySerializer& serializer =
        TovBaseCacherRegistry::Instance().registrySerializer;
    // With 366 days this is longer than a calendar year, so the years noted below are approximate:
    // 1970 of them are 721,020 days, about four years more than lie between year 0 and 1970.
    const hours year(24 * 366);
    const CacheTime epoch{};
    const CacheTime times[] = {
        epoch - year * 1970,                         // year 0
        epoch - year * 1969,                         // year 1
        epoch - year * 3000,                         // before year 0
        epoch + year * 8028,                         // year 9999/10000
        epoch + year * 9000,                         // beyond 10000
        CacheTime(CacheTime::duration::min()),       // the clock's own ends
        CacheTime(CacheTime::duration::max()),
    };
    Tov::Base::Caching::Services::RegistryCollection registry{{"k", {}}};
    for (size_t i = 0; i < std::size(times); ++i)
        registry[0].second.emplace_back("f" + std::to_string(i), times[i]);
    std::string text;
    ASSERT_TRUE(serializer.ToJson(registry, text));
    Tov::Base::Caching::Services::RegistryCollection back;
    ASSERT_TRUE(serializer.FromJson(text, back)) << text;
    // Only the number of entries is compared; whether such times come back unchanged is left open.
    ASSERT_EQ(back[0].second.size(), std::size(times));
    // Through a restart of the game as well: the registry keeps its entries.
    auto* cacher = TovBaseCacher::Instance();
    ASSERT_TRUE(cacher->WriteToCache("k", "a", Bytes("1")));
    // "a" keeps the time kStart, thousands of years before this one, so only "b" can be expected
    // to outlast the restart below.
    now_ = epoch + year * 9000;
    ASSERT_TRUE(cacher->WriteToCache("k", "b", Bytes("1")));
    Pause();
    Restart(epoch + year * 9000);
    TovBaseCacher::Instance();
    EXPECT_FALSE(engine::Debug::Contains("Loading registry failed"));
    EXPECT_TRUE(TovBaseCacherRegistry::Instance().IsEntryRegistered("k", "b"));
}

}  // namespace
