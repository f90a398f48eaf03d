// Scene changes through the build's own overlay, with stand-ins for the driving scene.
#include "game/flow/TovikBusLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Build.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Texture2D.h"
#include "game/flow/BackButton.h"
#include "game/flow/DrivingGameBackButton.h"
#include "game/flow/SaveGame.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/loader/LoaderSplash.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

// What the driving scene's objects do on a scene change: one saves when the change is
// announced (as the controller does), one when it is destroyed (as the bus does).
class DrivingStandIn : public engine::Behaviour {
public:
    // The event is static and outlives this object, so the matching Remove in OnDestroy is needed
    // to keep a later announcement from reaching a destroyed listener.
    void Awake() override { TovikBusLoader::onLoad.Add(this, &DrivingStandIn::OnLoad); }
    void OnDestroy() override {
        TovikBusLoader::onLoad.Remove(this, &DrivingStandIn::OnLoad);
        SaveGame::Save("Bus", SaveTable::Create());
    }
    void OnLoad(bool) { SaveGame::Save("patchglobal", SaveTable::Create()); }
    static void describe(engine::ClassBuilder<DrivingStandIn>&) {}
};

// Hears what the loader component passes on.
class LoaderListener : public engine::Behaviour {
public:
    // The two lists grow together: an entry in fromLoader tells whether the message at the same
    // index in heard carried the expected loader. They are static, so the fixture clears them for
    // each test.
    static inline std::vector<std::string> heard;
    static inline TovikBusLoader* expected = nullptr;
    static inline std::vector<bool> fromLoader;
    void OnLoadSequenceComplete(const engine::Value& v) { Note("OnLoadSequenceComplete", v); }
    void OnLoadAnimationComplete(const engine::Value& v) { Note("OnLoadAnimationComplete", v); }
    void Note(const char* m, const engine::Value& v) {
        heard.push_back(m);
        // The check for a set expectation comes first, so that an argument without a loader cannot
        // match an expectation that is still null.
        fromLoader.push_back(expected && v.As<TovikBusLoader>() == expected);
    }
    static void describe(engine::ClassBuilder<LoaderListener>& b) {
        // The messages are sent by name, and these entries tie each name to its method.
        b.Handler("OnLoadSequenceComplete", &LoaderListener::OnLoadSequenceComplete);
        b.Handler("OnLoadAnimationComplete", &LoaderListener::OnLoadAnimationComplete);
    }
};

// Each announcement adds one entry, so the list shows both how many changes were announced and
// where each one leads: true for the driving scene, false for the others.
std::vector<bool> g_onLoad;
void RecordOnLoad(bool isDrivingGame) {
    g_onLoad.push_back(isDrivingGame);
}

class TovikBusLoaderTest : public WorldTest {
protected:
    TovikBusLoaderTest() {
        content::RegisterBuild();
        engine::ClassRegistry::Register<DrivingStandIn, engine::Behaviour>("DrivingStandIn");
        engine::ClassRegistry::Register<LoaderListener, engine::Behaviour>("LoaderListener");
        SceneManager::AddToBuild("newdriving3", [] {
            GameObject* o = GameObject::Create("Bus");
            o->AddComponent<DrivingStandIn>();
        });
        SceneManager::AddToBuild("CsParentsPageLandscape", [] { GameObject::Create("parents page"); });
        g_onLoad.clear();
        LoaderListener::heard.clear();
        LoaderListener::fromLoader.clear();
        LoaderListener::expected = nullptr;
        TovikBusLoader::onLoad.Add(&RecordOnLoad);
        // Not the menu: its stand-in play button also answers the Escape key.
        SceneManager::AddToBuild("start", [] { GameObject::Create("start"); });
        // A plain scene is loaded and given a frame, so that each test has something to leave when
        // it asks for a change.
        SceneManager::LoadScene("start");
        Step();
    }

    // Runs frames until the change has ended; false when it does not end in 20 s.
    bool FinishChange() {
        // 1200 frames of 1/60 s make the 20 seconds. A change must already have been asked for:
        // with none running, this returns true after a single frame and proves nothing.
        for (int i = 0; i < 1200; ++i) {
            Step(1, 1.0f / 60);
            if (!LoaderSplash::IsLoading())
                return true;
        }
        return false;
    }

    // Returns the names in the scene manager's order, so comparisons check the order too. Unnamed
    // scenes and the one for persistent objects are left out, since they do not belong to the
    // change.
    static std::vector<std::string> LoadedScenes() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            std::string n = SceneManager::GetSceneAt(i).name();
            if (!n.empty() && n != "DontDestroyOnLoad")
                names.push_back(n);
        }
        return names;
    }
};

TEST_F(TovikBusLoaderTest, DrivingGameLoadsThroughTheOverlayAndASecondLoadIsIgnored) {
    TovikBusLoader::LoadDrivingGame(false);
    EXPECT_TRUE(LoaderSplash::IsLoading());
    // Asked for in the same frame: dropped, no onLoad.
    TovikBusLoader::LoadMinigame(MinigameType::Gas5);
    TovikBusLoader::LoadSplash();
    // One entry shows that the two later requests were dropped before their announcement. It is
    // true because the target is the driving scene, whatever argument LoadDrivingGame was given.
    EXPECT_EQ(g_onLoad, std::vector<bool>{true});
    EXPECT_FALSE(TovikBusLoader::loadHomeButton);

    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"newdriving3"});
    EXPECT_NE(GameObject::Find("Bus"), nullptr);
    EXPECT_EQ(GameObject::Find("loader"), nullptr);  // the overlay removed itself
}

TEST_F(TovikBusLoaderTest, MinigameGetsTheBackButtonSceneAndItsBackButtonReturns) {
    // This is the narrow touch mask that the driving scene sets. The loader must widen it to all
    // bits, or objects on other layers would stay deaf to touches.
    InputDetectorBehaviour::mask = 1 << 8;
    TovikBusLoader::LoadMinigame(MinigameType::Gas5);
    // No frame has run yet, so the announcement, the home button flag and the mask are all settled
    // inside the call itself, before the scenes change.
    EXPECT_EQ(g_onLoad, std::vector<bool>{false});
    EXPECT_TRUE(TovikBusLoader::loadHomeButton);
    EXPECT_EQ(InputDetectorBehaviour::mask, -1);
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"minigame5gas filling", "backbutton"}));

    GameObject* button = GameObject::Find("BackButton");
    ASSERT_NE(button, nullptr);
    // The touch is delivered as a message by name, so this also checks that the button in the
    // loaded scene has its handler registered.
    button->SendMessage("OnTouch", engine::Value());
    EXPECT_EQ(g_onLoad, (std::vector<bool>{false, true}));
    // The flag falls as soon as the return is requested. Left up, it would bring the back-button
    // scene in over the driving scene.
    EXPECT_FALSE(TovikBusLoader::loadHomeButton);
    ASSERT_TRUE(FinishChange());
    // The back-button scene goes with the minigame and is not added over the driving scene.
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"newdriving3"});
}

TEST_F(TovikBusLoaderTest, EachMinigameHasItsScene) {
    const struct {
        MinigameType type;
        const char* scene;
    } cases[] = {{MinigameType::Washing4, "minigame4washing"},
                 {MinigameType::Gas5, "minigame5gas filling"},
                 {MinigameType::Painting6, "minigame6customization"}};
    // From the second row on, each change starts inside the previous minigame. The exact list
    // therefore also proves that the old scene and its back-button scene are gone and that just
    // one new pair is loaded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        TovikBusLoader::LoadMinigame(c.type);
        ASSERT_TRUE(FinishChange());
        EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{c.scene, "backbutton"}));
    }
    // The table is dereferenced on the next line, so the test stops here if it was never made.
    ASSERT_TRUE(TovikBusLoader::type2scene);
    EXPECT_EQ(TovikBusLoader::type2scene->size(), 3u);
}

TEST_F(TovikBusLoaderTest, AnUnknownMinigameLoadsNothingAndAnnouncesNothing) {
    engine::Debug::ClearCapture();
    // The value 7 has no entry in the scene table. The loader must find that out before
    // announcing, since listeners would otherwise save for a change that never comes.
    TovikBusLoader::LoadMinigame(static_cast<MinigameType>(7));
    EXPECT_FALSE(LoaderSplash::IsLoading());
    EXPECT_TRUE(g_onLoad.empty());
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
}

TEST_F(TovikBusLoaderTest, BackToTheMenuEmptiesTheStoreBeforeTheDrivingSceneGoes) {
    TovikBusLoader::LoadDrivingGame(false);
    ASSERT_TRUE(FinishChange());
    auto texture = engine::Texture2D::Create(8, 8);
    SaveGame::SetBusTexture(texture);
    SaveGame::Save("animal0", SaveTable::Create());
    InputDetectorBehaviour::mask = 1 << 8;
    InputDetectorBehaviour::considerOnlyColliderWithScriptAttached = true;

    // No frame runs before the next checks, so the driving scene's objects are still alive while
    // the store is already empty. Their later save on destruction therefore lands after the
    // clearing.
    TovikBusLoader::LoadSplash();
    // The announcement saved, then the store was emptied.
    EXPECT_FALSE(SaveGame::Contains("patchglobal"));
    EXPECT_FALSE(SaveGame::Contains("animal0"));
    EXPECT_EQ(InputDetectorBehaviour::mask, -1);
    ASSERT_TRUE(FinishChange());
    // The menu's framework bridge adds the cross-promotion scenes again.
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"SplashScreen", "CPMain", "CPAboutUs", "CPSettings", "CPPromo", "CPNews"}));
    // What the driving scene stored while it was destroyed is kept, and so is the paint.
    EXPECT_EQ(SaveGame::Ids(), std::vector<std::string>{"Bus"});
    EXPECT_EQ(SaveGame::GetBusTexture(), texture);
    // Going to the menu widens the touch mask but leaves this second part of the touch filter as
    // the driving scene set it.
    EXPECT_TRUE(InputDetectorBehaviour::considerOnlyColliderWithScriptAttached);
}

TEST_F(TovikBusLoaderTest, TheDrivingBackButtonActsOnceAndAlsoWhenHidden) {
    TovikBusLoader::LoadDrivingGame(false);
    ASSERT_TRUE(FinishChange());
    GameObject* o = GameObject::Create("back");
    auto* button = o->AddComponent<DrivingGameBackButton>();
    int clicks = 0;
    button->onClick.Add(o, "count", [&clicks] { ++clicks; });
    // Hiding the button must not disable it: the touches below are still expected to count.
    button->Toggle(false);
    // Loading the driving scene announced a change of its own, which must not be mixed with the
    // button's.
    g_onLoad.clear();

    button->OnTouch(engine::Value());
    // The second touch must add neither a click nor an announcement, as the first has already used
    // the button up.
    button->OnTouch(engine::Value());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g_onLoad, std::vector<bool>{false});
    ASSERT_TRUE(FinishChange());
    // The menu's framework bridge adds the cross-promotion scenes again.
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"SplashScreen", "CPMain", "CPAboutUs", "CPSettings", "CPPromo", "CPNews"}));
}

TEST_F(TovikBusLoaderTest, EscapeOnTheDrivingBackButtonLeadsToTheMenu) {
    GameObject* o = GameObject::Create("back");
    o->AddComponent<DrivingGameBackButton>();
    // Press and release are given in separate frames because the button acts on the release. After
    // the first frame nothing is announced; after the second, the change to the menu is.
    engine::InputInjector::Key(engine::KeyCode::Escape, true);
    Step();
    EXPECT_TRUE(g_onLoad.empty());
    engine::InputInjector::Key(engine::KeyCode::Escape, false);
    Step();
    EXPECT_EQ(g_onLoad, std::vector<bool>{false});
    EXPECT_TRUE(LoaderSplash::IsLoading());
}

TEST_F(TovikBusLoaderTest, TheDrivingBackButtonIgnoresATapWhileAChangeRuns) {
    GameObject* o = GameObject::Create("back");
    auto* button = o->AddComponent<DrivingGameBackButton>();
    TovikBusLoader::LoadMinigame(MinigameType::Washing4);
    // The minigame request has announced itself already, so the list is emptied to show that the
    // tap adds nothing.
    g_onLoad.clear();
    button->OnTouch(engine::Value());
    // An ignored tap must not mark the button as used, or a later tap would be refused as a second
    // one.
    EXPECT_FALSE(button->clicked);
    EXPECT_TRUE(g_onLoad.empty());
}

TEST_F(TovikBusLoaderTest, TheLoaderComponentPassesTheCompletionMessagesOn) {
    TovikBusLoader::LoadSplash();
    // The overlay is looked up after one frame has run since the request, and the loader component
    // sits on that same object.
    Step();
    GameObject* overlay = GameObject::Find("loader");
    ASSERT_NE(overlay, nullptr);
    auto* loader = overlay->GetComponent<TovikBusLoader>();
    ASSERT_NE(loader, nullptr);
    GameObject* listener = GameObject::Create("listener");
    listener->AddComponent<LoaderListener>();
    // The listener is created in the scene that is about to be left. Unless it is kept across
    // loads, it would be destroyed before the completion messages are sent.
    engine::DontDestroyOnLoad(listener);
    loader->AddEventListener(listener);
    LoaderListener::expected = loader;

    ASSERT_TRUE(FinishChange());
    // One more frame runs so that a message sent as the change ends is counted too.
    Step();
    EXPECT_EQ(LoaderListener::heard,
              (std::vector<std::string>{"OnLoadSequenceComplete", "OnLoadAnimationComplete"}));
    // With the loader component itself as the argument.
    EXPECT_EQ(LoaderListener::fromLoader, (std::vector<bool>{true, true}));
}

TEST_F(TovikBusLoaderTest, ParentsSceneLoadsWithoutTheBackButton) {
    // Starting from a minigame matters: the home button flag is up and the back-button scene is
    // loaded, so the parents' scene has to undo both.
    TovikBusLoader::LoadMinigame(MinigameType::Washing4);
    ASSERT_TRUE(FinishChange());
    TovikBusLoader::LoadParentsScene();
    // Neither change leads to the driving scene, so both announcements carry false.
    EXPECT_EQ(g_onLoad, (std::vector<bool>{false, false}));
    EXPECT_FALSE(TovikBusLoader::loadHomeButton);
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"CsParentsPageLandscape"});
}

}  // namespace
