/*
 * Exercises the language manager from creation to text lookup, with a fake device and frames
 * stepped by hand. Instance() fixes the language when it creates the manager, so SpeakDevice has
 * to come first. For a language with tables, a load request returns at once and a later frame
 * stores the tables, then runs the callback and the event. Lookups give back the key when no
 * translation is found. The last two tests drive the file reader directly, to check its record of
 * running reads and its destruction before a read begins.
 */
#include "framework/language/TovBaseLanguageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/core/TovLogger.h"
#include "tests/framework/language/LanguageTestSupport.h"

using Tov::Base::Language::TovBaseLanguage;
using Tov::Base::Language::TovBaseLanguageManager;

namespace {

// Keeps the keys in the order received, so a test can check both which module was announced and
// how often. Being a Behaviour, it can be destroyed along with its GameObject while still
// subscribed.
class Listener : public engine::Behaviour {
public:
    std::vector<std::string> keys;
    void OnLoaded(const std::string& key) { keys.push_back(key); }
};

class TovBaseLanguageManagerTest : public LanguageWorldTest {};

TEST_F(TovBaseLanguageManagerTest, CreationFixesTheLanguageAndLogsIt) {
    SpeakDevice("German", "de_DE");
    // Creation itself writes the lines checked below, so the capture must be cleared before
    // Instance() and not after it.
    engine::Debug::ClearCapture();
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    EXPECT_EQ(manager->Language(), TovBaseLanguage::German);
    EXPECT_TRUE(manager->IsLanguageLocalizable());
    const std::string tag = TovLogger::ColorTag("magenta", "TovBaseLanguageManager");
    EXPECT_EQ(TovBaseLanguageManager::LogTag(), tag);
    EXPECT_TRUE(engine::Debug::Contains(tag + ": Initializing"));
    EXPECT_TRUE(engine::Debug::Contains(tag + ": Language is set to German"));

    // The device changing its mind later does not move the run's language.
    SpeakDevice("French", "fr_FR");
    EXPECT_EQ(TovBaseLanguageManager::Instance(), manager);
    EXPECT_EQ(manager->Language(), TovBaseLanguage::German);
}

TEST_F(TovBaseLanguageManagerTest, EnglishLoadsNothingAndCallsBackAtOnce) {
    SpeakDevice("English", "en_US");
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    int calls = 0;
    // False means there is nothing to load, yet the callback still runs inside the call, so
    // callers can continue from it whatever the language.
    EXPECT_FALSE(manager->LoadModuleLanguage(kTestModule, [&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager->LoadModuleLanguage(kTestModule));  // no callback is fine too
    // These frames would expose a read started by mistake, whose completion could raise the count
    // to 2.
    Step(10);
    EXPECT_EQ(calls, 1);
    // The module does not count as loaded even though the callback ran, so code that polls this
    // state instead of using the callback would wait forever in English.
    EXPECT_FALSE(manager->IsModuleLanguageLoaded(kTestModule));
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Hello", false), "Hello");
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Hello", true), "Hello");
}

TEST_F(TovBaseLanguageManagerTest, ThreadedLoadCompletesOnALaterFrameWithTheEvent) {
    SpeakDevice("German", "de_DE");
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    manager->OnModuleLanguageLoaded.Add(listener, &Listener::OnLoaded);

    int calls = 0;
    bool loadedAtCallback = false;
    engine::Debug::ClearCapture();
    EXPECT_TRUE(manager->LoadModuleLanguage(kTestModule, [&] {
        ++calls;
        // Sampled inside the callback because the tables must already be stored when it runs; a
        // caller may look up its texts right there.
        loadedAtCallback = manager->IsModuleLanguageLoaded(kTestModule);
    }));
    EXPECT_TRUE(engine::Debug::Contains(TovBaseLanguageManager::LogTag() +
                                        ": Loading language files for module with key " + kTestModule));
    // Nothing may complete within the request itself. Until a later frame does so, lookups answer
    // with the key.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(manager->IsModuleLanguageLoaded(kTestModule));
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Hello", false), "Hello");

    int frames = StepUntil([&] { return calls > 0; });
    // StepUntil gives -1 when the callback never came, and the assert then ends the test before
    // the lookups add misleading failures.
    ASSERT_GT(frames, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(loadedAtCallback);
    EXPECT_EQ(listener->keys, std::vector<std::string>{kTestModule});
    EXPECT_TRUE(engine::Debug::Contains(TovBaseLanguageManager::LogTag() +
                                        ": Language files loaded for module with key " + kTestModule));

    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Hello", false), "Hallo");
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Play", false), "Spielen");
    // True selects the custom table, which does not fall back to the main one: Hello has a custom
    // text, but Play comes back as the key although the main table holds Spielen.
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Hello", true), "Servus");
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Play", true), "Play");
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Untranslated", false), "Untranslated");
    EXPECT_EQ(manager->GetModuleLocalizedText("OtherModule", "Hello", false), "Hello");

    // Loaded tables answer a new request at once and are not read again.
    int again = 0;
    EXPECT_TRUE(manager->LoadModuleLanguage(kTestModule, [&] { ++again; }));
    EXPECT_EQ(again, 1);
    Step(20);
    // The repeated request must run its own callback and leave the earlier callback and the event
    // alone.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(listener->keys.size(), 1u);
}

// A second request for a module still being read replaces the waiting callback, so the first
// caller is never told. Code that needs a notice for several parties should subscribe to the
// event.
TEST_F(TovBaseLanguageManagerTest, OnlyTheLatestRequestWhileReadingIsCalledBack) {
    SpeakDevice("German", "de_DE");
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    int first = 0, second = 0;
    manager->LoadModuleLanguage(kTestModule, [&] { ++first; });
    // Still reading: the read's first step comes on the next frame at the earliest.
    manager->LoadModuleLanguage(kTestModule, [&] { ++second; });
    ASSERT_GT(StepUntil([&] { return manager->IsModuleLanguageLoaded(kTestModule); }), 0);
    // A few more frames give a stray call to the replaced callback the chance to show up.
    Step(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TovBaseLanguageManagerTest, CallbackAskingAgainDuringCompletion) {
    SpeakDevice("German", "de_DE");
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    int outer = 0, inner = 0;
    manager->LoadModuleLanguage(kTestModule, [&] {
        ++outer;
        // The tables are stored by now, so this nested request is answered at once. That is why
        // inner is already 1 when the wait for outer ends, and why the manager must cope with
        // being re-entered during completion.
        manager->LoadModuleLanguage(kTestModule, [&] { ++inner; });
    });
    ASSERT_GT(StepUntil([&] { return outer > 0; }), 0);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

// A read that finds no table still completes and marks the module as loaded; otherwise callers
// would wait for a callback that never comes. Both kinds of lookup then return the key.
TEST_F(TovBaseLanguageManagerTest, MissingTableCountsAsLoadedAndChangesNothing) {
    SpeakDevice("Swedish", "sv_SE");
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    int calls = 0;
    EXPECT_TRUE(manager->LoadModuleLanguage(kTestModule, [&] { ++calls; }));
    ASSERT_GT(StepUntil([&] { return calls > 0; }), 0);
    EXPECT_TRUE(manager->IsModuleLanguageLoaded(kTestModule));
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Hello", false), "Hello");
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Hello", true), "Hello");
}

TEST_F(TovBaseLanguageManagerTest, CustomFileWithoutMainFileIsIgnored) {
    SpeakDevice("German", "de_DE");
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    const std::string module = "testing/LanguageCustomOnly";
    int calls = 0;
    manager->LoadModuleLanguage(module, [&] { ++calls; });
    ASSERT_GT(StepUntil([&] { return calls > 0; }), 0);
    EXPECT_TRUE(manager->IsModuleLanguageLoaded(module));
    // Even a custom lookup returns the key, so custom texts take effect only next to a main file
    // for the same language.
    EXPECT_EQ(manager->GetModuleLocalizedText(module, "Hello", true), "Hello");
}

TEST_F(TovBaseLanguageManagerTest, EnglishGBLoadsItsTables) {
    // The locale en_IN resolves to EnglishGB, which reads tables, unlike plain English, where the
    // load request returns false.
    SpeakDevice("English", "en_IN");
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    EXPECT_EQ(manager->Language(), TovBaseLanguage::EnglishGB);
    EXPECT_TRUE(manager->LoadModuleLanguage(kTestModule));
    ASSERT_GT(StepUntil([&] { return manager->IsModuleLanguageLoaded(kTestModule); }), 0);
    EXPECT_EQ(manager->GetModuleLocalizedText(kTestModule, "Color", false), "Colour");
}

// Uses the framework's own module instead of the test one, so a changed German text there needs a
// change here. Schließen also shows that non-ASCII text survives the way from file to lookup.
TEST_F(TovBaseLanguageManagerTest, FrameworkTablesLoadForGerman) {
    SpeakDevice("German", "de_DE");
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    manager->LoadModuleLanguage("TovBase");
    ASSERT_GT(StepUntil([&] { return manager->IsModuleLanguageLoaded("TovBase"); }), 0);
    EXPECT_EQ(manager->GetModuleLocalizedText("TovBase", "Close", false), "Schließen");
    EXPECT_EQ(manager->GetModuleLocalizedText("TovBase", "Ask your parents", false), "Frag deine Eltern");
}

TEST_F(TovBaseLanguageManagerTest, DestroyedSubscribersAreDroppedBeforeTheEvent) {
    SpeakDevice("German", "de_DE");
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<Listener>();
    auto* kept = engine::GameObject::Create("Kept")->AddComponent<Listener>();
    manager->OnModuleLanguageLoaded.Add(gone, &Listener::OnLoaded);
    manager->OnModuleLanguageLoaded.Add(kept, &Listener::OnLoaded);
    // The raw pointer dangles after the destruction below, so the check at the end goes through
    // this Ref, which turns false once its object is gone.
    engine::Ref<Listener> goneRef(gone);
    // Destroying before the load makes the event meet a dead subscriber when it fires.
    engine::DestroyImmediate(gone->gameObject());
    manager->LoadModuleLanguage(kTestModule);
    ASSERT_GT(StepUntil([&] { return manager->IsModuleLanguageLoaded(kTestModule); }), 0);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(kept->keys, std::vector<std::string>{kTestModule});
    // The dead entry has to be removed from the list, not just skipped, so one subscriber remains.
    EXPECT_EQ(manager->OnModuleLanguageLoaded.Count(), 1);
}

TEST_F(TovBaseLanguageManagerTest, ReadTaskIsRecordedUntilCompletion) {
    SpeakDevice("German", "de_DE");
    Tov::Base::Language::Services::TovBaseLanguageFileReader reader;
    bool readingAtCompletion = false;
    int calls = 0;
    reader.ReadLanguageFile(
        kTestModule, TovBaseLanguage::German,
        [&](const std::string& key, Tov::Base::Language::Services::TovBaseLanguageTables& tables) {
            ++calls;
            // The read must still be on record while its completion callback runs and be gone once
            // the frame is over, as the last check shows.
            readingAtCompletion = reader.IsReadingLanguageFile(key);
            // The pair holds the main table first and the custom table second.
            EXPECT_EQ(tables.first.at("Hello"), "Hallo");
            EXPECT_EQ(tables.second.at("Hello"), "Servus");
        });
    EXPECT_TRUE(reader.IsReadingLanguageFile(kTestModule));
    ASSERT_GT(StepUntil([&] { return calls > 0; }), 0);
    EXPECT_TRUE(readingAtCompletion);
    EXPECT_FALSE(reader.IsReadingLanguageFile(kTestModule));
}

// The reader goes out of scope before a frame is stepped, so the pending read must end with it and
// neither touch the destroyed reader nor call back.
TEST_F(TovBaseLanguageManagerTest, ReaderDestroyedMidReadCallsNothing) {
    SpeakDevice("German", "de_DE");
    int calls = 0;
    {
        Tov::Base::Language::Services::TovBaseLanguageFileReader reader;
        reader.ReadLanguageFile(
            kTestModule, TovBaseLanguage::German,
            [&](const std::string&, Tov::Base::Language::Services::TovBaseLanguageTables&) { ++calls; });
    }  // before the read's first step, so it must never run
    Step(30);
    EXPECT_EQ(calls, 0);
}

}  // namespace
