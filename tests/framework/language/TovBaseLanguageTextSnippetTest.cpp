/*
 * Checks when a text snippet replaces its authored text with the translation from its module. A
 * snippet that exists before the load changes on the manager's load event, and one made afterwards
 * changes in its start step. Each test sets the device language, builds labels through the
 * fixture, steps the world and compares the shown text. The order of Step and LoadAndWait decides
 * which of the two paths a test takes.
 */
#include "framework/language/TovBaseLanguageTextSnippet.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/language/TovBaseLanguageManager.h"
#include "framework/language/TovBaseLanguageTextSnippetParentsLock.h"
#include "tests/framework/language/LanguageTestSupport.h"

using Tov::Base::Language::TovBaseLanguageManager;
using Tov::Base::Language::TovBaseLanguageTextSnippet;

namespace {

class TestSnippet : public TovBaseLanguageTextSnippet {
public:
    std::string moduleKey = kTestModule;
    std::string GetModuleKey() override { return moduleKey; }
};

class TovBaseLanguageTextSnippetTest : public LanguageWorldTest {
protected:
    template <class T = TestSnippet>
    T* MakeSnippet(const std::string& authored, bool autoLocalize = true, bool custom = false) {
        // The flags can be set after AddComponent because the snippet acts on them only in a later
        // Step: a label made after the load still shows its authored text until then.
        engine::GameObject* go = engine::GameObject::Create("Label");
        go->AddComponent<engine::Text>()->SetText(authored);
        T* snippet = go->AddComponent<T>();
        snippet->autoLocalize = autoLocalize;
        snippet->isCustomLocalization = custom;
        return snippet;
    }
    static std::string Shown(TovBaseLanguageTextSnippet* snippet) {
        return snippet->GetComponent<engine::Text>()->text();
    }
    void LoadAndWait(const std::string& module) {
        TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
        manager->LoadModuleLanguage(module);
        // ASSERT_GT leaves only this helper, so after a load that never finishes the calling test
        // still runs on to its own checks.
        ASSERT_GT(StepUntil([&] { return manager->IsModuleLanguageLoaded(module); }), 0);
    }
};

TEST_F(TovBaseLanguageTextSnippetTest, SnippetMadeBeforeTheLoadLocalisesOnTheEvent) {
    SpeakDevice("German", "de_DE");
    auto* main = MakeSnippet("Hello");
    auto* custom = MakeSnippet("Hello", true, true);
    auto* manual = MakeSnippet("Hello", false);
    auto* other = MakeSnippet("Hello");
    // Set before the first Step. This module is not loaded here, so the label shows that an event
    // for one module leaves the snippets of others alone.
    other->moduleKey = "OtherModule";
    Step();  // Start runs: nothing is loaded yet
    EXPECT_EQ(Shown(main), "Hello");

    LoadAndWait(kTestModule);
    EXPECT_EQ(Shown(main), "Hallo");
    EXPECT_EQ(Shown(custom), "Servus");
    EXPECT_EQ(Shown(manual), "Hello");
    EXPECT_EQ(Shown(other), "Hello");

    manual->Localize();  // callable from outside
    EXPECT_EQ(Shown(manual), "Hallo");
}

TEST_F(TovBaseLanguageTextSnippetTest, SnippetMadeAfterTheLoadLocalisesWhenItStarts) {
    SpeakDevice("German", "de_DE");
    LoadAndWait(kTestModule);
    auto* snippet = MakeSnippet("Play");
    EXPECT_EQ(Shown(snippet), "Play");
    Step();
    EXPECT_EQ(Shown(snippet), "Spielen");
}

TEST_F(TovBaseLanguageTextSnippetTest, EnglishKeepsTheAuthoredText) {
    SpeakDevice("English", "en_US");
    auto* snippet = MakeSnippet("Hello");
    Step();
    // LoadModuleLanguage refuses with false, so there is no load to wait for. The ten steps give a
    // late change time to show.
    EXPECT_FALSE(TovBaseLanguageManager::Instance()->LoadModuleLanguage(kTestModule));
    Step(10);
    EXPECT_EQ(Shown(snippet), "Hello");
}

TEST_F(TovBaseLanguageTextSnippetTest, ParentsLockSnippetUsesTheFrameworkTables) {
    SpeakDevice("German", "de_DE");
    auto* snippet = MakeSnippet<TovBaseLanguageTextSnippetParentsLock>("Ask your parents");
    EXPECT_EQ(snippet->GetModuleKey(), "TovBase");
    Step();
    LoadAndWait("TovBase");
    EXPECT_EQ(Shown(snippet), "Frag deine Eltern");
}

TEST_F(TovBaseLanguageTextSnippetTest, DestroyedSnippetUnsubscribes) {
    SpeakDevice("German", "de_DE");
    auto* snippet = MakeSnippet("Hello");
    Step();
    auto& event = TovBaseLanguageManager::Instance()->OnModuleLanguageLoaded;
    EXPECT_EQ(event.Count(), 1);
    engine::Destroy(snippet->gameObject());
    Step();
    EXPECT_EQ(event.Count(), 0);
    // The event is raised once more with the snippet gone; a subscription left behind would call
    // into a destroyed component.
    LoadAndWait(kTestModule);
}

TEST_F(TovBaseLanguageTextSnippetTest, SnippetWithoutTextElementLogsAndGoesOn) {
    SpeakDevice("German", "de_DE");
    LoadAndWait(kTestModule);
    auto* snippet = engine::GameObject::Create("Bare")->AddComponent<TestSnippet>();
    snippet->autoLocalize = true;
    Step();
    EXPECT_FALSE(snippet->text);
}

}  // namespace
