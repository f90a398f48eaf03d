/*
 * Runs whole scene changes over a small overlay scene and checks the order of events. LoadScene
 * puts the overlay on top of the old scene; its controller then goes through the in-animation, the
 * empty scene, the target, added scenes, the atlas wait and the out-animation. A Recorder on the
 * overlay notes each message with the frame, state and loaded scenes of that moment. Tests shape a
 * run through g_script, g_overlay and g_target. The scene builders read the latter two while a
 * scene loads, so they must be set before LoadScene.
 */
#include "toolkit/loader/LoaderSplash.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderClasses.h"
#include "engine/sprite2d/Sprite.h"
#include "engine/sprite2d/Sprite2DClasses.h"
#include "engine/tween/Tween.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/audio/MusicManager.h"
#include "toolkit/loader/Loader.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

// ---- What the overlay's listeners hear ----------------------------------------

std::vector<std::string> LoadedSceneNames() {
    std::vector<std::string> names;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        // Unnamed scenes and the one for objects that survive loads are left out, so the expected
        // lists hold build scenes alone.
        std::string n = SceneManager::GetSceneAt(i).name();
        if (!n.empty() && n != "DontDestroyOnLoad")
            names.push_back(n);
    }
    return names;
}

// A snapshot taken when one message arrives. The tests read it after the change, when the overlay
// and its state no longer exist.
struct Heard {
    std::string message;
    int frame;
    bool splashLoading;
    LoaderState state;
    std::vector<std::string> scenes;
};

// Holds both the orders for the Recorder and its notes. They live outside the Recorder because it
// is destroyed with the overlay, while the tests read the notes afterwards.
struct Script {
    std::vector<Heard> heard;
    std::string addOnAdditional;   // a scene to add when "OnLoadAdditionalScenes" comes
    int holdAdditionalFrames = 0;  // its activation is held this many frames
    std::shared_ptr<engine::AsyncOperation> additional;
    std::string chainTo;             // a change to start from "OnLoadAnimationComplete"
    std::vector<std::string> loads;  // scenes in the order they finished loading
};
Script g_script;

class Recorder : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Recorder>& b) {
        b.Handler("OnStartLoadSequence", &Recorder::OnStartLoadSequence);
        b.Handler("OnLoadAdditionalScenes", &Recorder::OnLoadAdditionalScenes);
        b.Handler("OnLoadSequenceComplete", &Recorder::OnLoadSequenceComplete);
        b.Handler("OnLoadAnimationComplete", &Recorder::OnLoadAnimationComplete);
    }
    void OnStartLoadSequence() { Note("OnStartLoadSequence"); }
    void OnLoadAdditionalScenes() {
        Note("OnLoadAdditionalScenes");
        if (g_script.addOnAdditional.empty())
            return;
        g_script.additional =
            SceneManager::LoadSceneAsync(g_script.addOnAdditional, engine::LoadSceneMode::Additive);
        // A hold of 0 allows activation at once. Otherwise the scene waits until Update has
        // counted the frames down.
        g_script.additional->allowSceneActivation = g_script.holdAdditionalFrames <= 0;
    }
    void Update() override {
        // The decrement stands behind the other two conditions, so counting begins after the scene
        // was requested, and the release happens once, on the step from 1 to 0. A hold of 30 is
        // released by the 30th such update.
        if (g_script.additional && g_script.holdAdditionalFrames > 0 && --g_script.holdAdditionalFrames == 0)
            g_script.additional->allowSceneActivation = true;
    }
    void OnLoadSequenceComplete() { Note("OnLoadSequenceComplete"); }
    void OnLoadAnimationComplete() {
        Note("OnLoadAnimationComplete");
        if (!g_script.chainTo.empty()) {
            // The name is copied and the order cleared before the call. The second change ends
            // with this same message and would otherwise start a third.
            std::string next = g_script.chainTo;
            g_script.chainTo.clear();
            LoaderSplash::LoadScene(next);
        }
    }

private:
    void Note(const char* message) {
        // Asking for the base type finds the controller whether it is a LoaderSplash or its twin
        // Loader.
        auto* overlay = GetComponent<LoaderOverlay>();
        // The flag noted is LoaderSplash's even when the twin is running; the twin's test relies
        // on this to see it stay down.
        g_script.heard.push_back({message, engine::Time::frameCount(), LoaderSplash::IsLoading(),
                                  overlay ? overlay->state : LoaderState::AnimatingIn, LoadedSceneNames()});
    }
};

// Notes each finished load, including the overlay and the empty scene, so the real order of loads
// can be compared with the messages.
void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    g_script.loads.push_back(scene.name());
}

// ---- The overlay scene as the tests build it ---------------------------------

constexpr float kInEvent = 0.1f;
// From the in-event to the out-event the clip runs 0.3 s, as long as the fade, so the sprites have
// just turned transparent when the overlay ends.
constexpr float kOutEvent = 0.4f;

// The defaults describe a complete overlay. A test switches off single parts to see how the change
// copes without them; twin puts a Loader in place of the LoaderSplash.
struct OverlaySetup {
    bool twin = false;
    bool logo = true;
    bool animation = true;
    bool eventIn = true;
    bool eventOut = true;
};
OverlaySetup g_overlay;

// Build function of the "loader" scene. The child names must stay as they are: the clip is bound
// to "whitebackground", the controller reports a missing "Sprite", and the tests look up
// "buscamera".
void BuildOverlay() {
    GameObject* root = GameObject::Create("overlay");
    // One branch is cast to the common base, which gives the conditional a type that both pointers
    // convert to.
    LoaderOverlay* controller = g_overlay.twin ? static_cast<LoaderOverlay*>(root->AddComponent<Loader>())
                                               : root->AddComponent<LoaderSplash>();
    root->AddComponent<Recorder>();
    // The root is registered as listener, so the Recorder on the same object receives the
    // controller's messages.
    controller->AddEventListener(root);
    if (g_overlay.animation) {
        auto clip = engine::AnimationClip::Create("pop");
        clip->SetCurve("whitebackground", "localPosition.x", engine::AnimationCurve::Linear(0, 0, 0.5f, 5));
        if (g_overlay.eventIn)
            clip->AddEvent(kInEvent, "OnAnimatedIn");
        if (g_overlay.eventOut)
            clip->AddEvent(kOutEvent, "OnAnimatedOut");
        clip->SetLength(0.5f);
        auto* animation = root->AddComponent<engine::Animation>();
        // Without automatic play the clip waits until it is started, so its events are timed from
        // the controller's start and not from the build of the scene.
        animation->playAutomatically = false;
        animation->SetClip(clip);
    }
    GameObject::Create("buscamera", root->transform())->AddComponent<engine::Camera>();
    if (g_overlay.logo) {
        GameObject* logo = GameObject::Create("Sprite", root->transform());
        // A scale other than 1 makes the logo's own size recognisable: the music test compares
        // with (2, 2, 1) to tell that the pop-in is over.
        logo->transform()->SetLocalScale({2, 2, 1});
        GameObject::Create("logo sprite", logo->transform())->AddComponent<engine::Sprite>();
    }
    GameObject* background = GameObject::Create("whitebackground", root->transform());
    GameObject::Create("background sprite", background->transform())->AddComponent<engine::Sprite>();
}

// A loader that stays unfinished for a number of frames after its start.
class StalledAtlasLoader : public AtlasTextureLoader {
public:
    int framesLeft = 0;
    void Start() override {
        AtlasTextureLoader::Start();
        // Overwrites what the base Start has set, so a loader with nothing to load still counts as
        // busy while framesLeft is above 0. With 0 it is ready at once.
        doneLoading = framesLeft <= 0;
    }
    void Update() override {
        // Raises the flag once, on the step from 1 to 0: a stall of 40 ends in the 40th update.
        if (framesLeft > 0 && --framesLeft == 0)
            doneLoading = true;
    }
};

// {0, 40} makes one loader that is ready at its start and one that is busy for 40 updates; an
// empty list makes a target without loaders.
struct TargetSetup {
    std::vector<int> atlasLoaderStalls;  // one loader per entry, stalled that many frames
};
TargetSetup g_target;

class LoaderSplashTest : public WorldTest {
protected:
    LoaderSplashTest() {
        // These globals outlive a test, so they go back to their defaults before any scene
        // function reads them.
        g_script = Script{};
        g_overlay = OverlaySetup{};
        g_target = TargetSetup{};
        engine::RegisterRenderClasses();
        engine::RegisterAudioClasses();
        engine::RegisterAnimationClasses();
        engine::RegisterSprite2DClasses();
        toolkit::RegisterToolkitClasses();
        engine::ClassRegistry::Register<Recorder, engine::Behaviour>("Recorder");
        // The base named here is AtlasTextureLoader, not Behaviour, so the type stands in the
        // registry as a kind of atlas loader.
        engine::ClassRegistry::Register<StalledAtlasLoader, AtlasTextureLoader>("StalledAtlasLoader");
        SceneManager::AddToBuild("start", [] { GameObject::Create("in start"); });
        // The scene is called "loader" but its root object "overlay": lists of scenes show the
        // first name, lookups of objects use the second.
        SceneManager::AddToBuild("loader", &BuildOverlay);
        SceneManager::AddToBuild("empty", [] {});
        SceneManager::AddToBuild("target", [] {
            GameObject::Create("in target");
            for (int stall : g_target.atlasLoaderStalls)
                GameObject::Create("atlases")->AddComponent<StalledAtlasLoader>()->framesLeft = stall;
        });
        SceneManager::AddToBuild("extra", [] { GameObject::Create("in extra"); });
        SceneManager::sceneLoaded().Add(&OnSceneLoaded);
        SceneManager::LoadScene("start");
        Step();
        // The load of "start" was noted too; clearing leaves the loads of the change under test.
        g_script.loads.clear();
    }

    // Frames until the change is over (the flag down and the overlay gone), at most max.
    int RunChange(int maxFrames = 2000, float dt = kFrameDt) {
        for (int i = 1; i <= maxFrames; ++i) {
            Step(1, dt);
            // Both flags are tested, so the same helper serves the twin. The result is the number
            // of frames used, or -1 if the limit was reached.
            if (!LoaderSplash::IsLoading() && !Loader::IsLoading() && !GameObject::Find("overlay"))
                return i;
        }
        return -1;
    }
    static std::vector<std::string> Messages() {
        std::vector<std::string> m;
        for (auto& h : g_script.heard) m.push_back(h.message);
        return m;
    }
    // Gives the first entry of that name, or null. The pointer leads into g_script.heard, so it
    // holds until another message is recorded.
    static const Heard* Find(const std::string& message) {
        for (auto& h : g_script.heard)
            if (h.message == message)
                return &h;
        return nullptr;
    }
};

const std::vector<std::string> kFullSequence{"OnStartLoadSequence", "OnLoadAdditionalScenes",
                                             "OnLoadSequenceComplete", "OnLoadAnimationComplete"};

TEST_F(LoaderSplashTest, MessagesScenesAndStatesFollowTheSequence) {
    g_script.addOnAdditional = "extra";
    g_script.holdAdditionalFrames = 30;  // the atlas wait must not begin before it is in
    LoaderSplash::LoadScene("target");
    EXPECT_TRUE(LoaderSplash::IsLoading());
    EXPECT_EQ(LoaderSplash::GetCurrentScene(), "target");
    ASSERT_GT(RunChange(), 0);

    EXPECT_EQ(Messages(), kFullSequence);
    // Real loads, in order: the overlay on top, the empty world, the target, the extra.
    EXPECT_EQ(g_script.loads, (std::vector<std::string>{"loader", "empty", "target", "extra"}));

    const Heard* start = Find("OnStartLoadSequence");
    EXPECT_EQ(start->scenes, (std::vector<std::string>{"start", "loader"}));
    EXPECT_EQ(start->state, LoaderState::AnimatingIn);

    // The old scene, the empty one and the overlay's own scene have left the list by now. The
    // overlay object lives on outside them, since its Recorder still hears messages.
    const Heard* additional = Find("OnLoadAdditionalScenes");
    EXPECT_EQ(additional->scenes, std::vector<std::string>{"target"});
    EXPECT_EQ(additional->state, LoaderState::LoadingOverlay);

    // The scene a listener added is in before the atlas wait ends.
    const Heard* complete = Find("OnLoadSequenceComplete");
    EXPECT_EQ(complete->scenes, (std::vector<std::string>{"target", "extra"}));
    EXPECT_EQ(complete->state, LoaderState::AnimatingOut);

    const Heard* done = Find("OnLoadAnimationComplete");
    EXPECT_FALSE(done->splashLoading);  // already down for the listener
    // The out-animation runs between these two messages, so they cannot fall into the same frame.
    EXPECT_GT(done->frame, complete->frame);
    for (auto& h : g_script.heard) {
        if (h.message != "OnLoadAnimationComplete") {
            EXPECT_TRUE(h.splashLoading) << h.message;
        }
    }

    EXPECT_EQ(GameObject::Find("overlay"), nullptr);
    EXPECT_EQ(GameObject::Find("in start"), nullptr);
    EXPECT_NE(GameObject::Find("in target"), nullptr);
    EXPECT_NE(GameObject::Find("in extra"), nullptr);
    EXPECT_TRUE(engine::Debug::Contains("Start loader"));
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(LoaderSplashTest, IsLoadingHoldsEveryFrameUntilTheOutAnimationEnds) {
    LoaderSplash::LoadScene("target");
    int frames = 0;
    bool sawFalseBeforeEnd = false;
    // No overlay object exists before the first step, so the second condition lets the loop begin.
    while (GameObject::Find("overlay") || frames == 0) {
        Step();
        ++frames;
        ASSERT_LT(frames, 2000);
        // A lowered flag is wrong only before the completion message, since that message is itself
        // sent with the flag already down.
        if (!Find("OnLoadAnimationComplete") && !LoaderSplash::IsLoading())
            sawFalseBeforeEnd = true;
    }
    EXPECT_FALSE(sawFalseBeforeEnd);
    EXPECT_FALSE(LoaderSplash::IsLoading());
    EXPECT_FALSE(Loader::IsLoading());
}

TEST_F(LoaderSplashTest, StatesRunInTheirOrderOnFixedSteps) {
    LoaderSplash::LoadScene("target");
    Step(2);  // the overlay scene is built, then it starts
    auto* overlay = engine::FindObjectOfType<LoaderSplash>();
    ASSERT_NE(overlay, nullptr);
    engine::Ref<LoaderSplash> ref(overlay);
    std::vector<LoaderState> seen{overlay->state};
    // The Ref turns false when the overlay destroys itself, which ends the loop. That can happen
    // inside the step, so it is tested again before the state is read.
    for (int i = 0; i < 2000 && ref; ++i) {
        Step();
        if (ref && ref->state != seen.back())
            seen.push_back(ref->state);
    }
    EXPECT_EQ(seen, (std::vector<LoaderState>{LoaderState::AnimatingIn, LoaderState::LoadingEmpty,
                                              LoaderState::LoadingScene, LoaderState::LoadingOverlay,
                                              LoaderState::LoadingAtlases, LoaderState::AnimatingOut}));
}

TEST_F(LoaderSplashTest, MusicIsAskedForAfterThePopInAndBeforeTheEmptyScene) {
    std::vector<std::string> askedFor;
    std::vector<std::vector<std::string>> scenesWhenAsked;
    bool logoPoppedIn = false;
    // The supplier is called when the overlay asks for the target's track, so the test uses it to
    // look at the world at that very moment.
    MusicManager::SetClipNameSupplier([&](const std::string& scene) {
        askedFor.push_back(scene);
        scenesWhenAsked.push_back(LoadedSceneNames());
        if (GameObject* logo = GameObject::Find("Sprite"))
            logoPoppedIn = logo->transform()->localScale() == engine::Vector3(2, 2, 1);
        return std::string("TovB_Mini Games Track");
    });
    LoaderSplash::LoadScene("target");
    ASSERT_GT(RunChange(), 0);
    ASSERT_EQ(askedFor, std::vector<std::string>{"target"});
    EXPECT_EQ(scenesWhenAsked[0], (std::vector<std::string>{"start", "loader"}));
    EXPECT_TRUE(logoPoppedIn);
    ASSERT_EQ(MusicManager::activeMusic().size(), 1u);
    EXPECT_TRUE(MusicManager::activeMusic()[0]);  // the player survived the loads
}

TEST_F(LoaderSplashTest, BusCameraIsNeverActiveAndTheLogoHidesUntilTheInEvent) {
    LoaderSplash::LoadScene("target");
    Step(2);
    GameObject* overlay = GameObject::Find("overlay");
    ASSERT_NE(overlay, nullptr);
    // Refs are used because both objects vanish during the loop: busCam turning false is what ends
    // it.
    engine::Ref<GameObject> busCam(overlay->transform()->Find("buscamera")->gameObject());
    engine::Ref<GameObject> logo(overlay->transform()->Find("Sprite")->gameObject());
    EXPECT_FALSE(logo->activeSelf());
    bool camEverActive = false;
    int logoShownFrame = -1;
    for (int i = 0; i < 2000 && busCam; ++i) {
        camEverActive |= busCam->activeSelf();
        if (logoShownFrame < 0 && logo->activeSelf())
            logoShownFrame = engine::Time::frameCount();
        Step();
    }
    EXPECT_FALSE(camEverActive);
    // The clip reaches its in-event after kInEvent seconds of frames.
    EXPECT_GE(logoShownFrame, 2 + static_cast<int>(kInEvent / kFrameDt));
}

// fades says whether the overlay is expected to fade out its sprites, which it does when the new
// scene has at least one atlas loader.
struct AtlasCase {
    const char* name;
    std::vector<int> stalls;
    bool fades;
};

class AtlasWait : public LoaderSplashTest, public testing::WithParamInterface<AtlasCase> {};

TEST_P(AtlasWait, OutAnimationWaitsForEveryLoaderOfTheNewScene) {
    const AtlasCase& c = GetParam();
    g_target.atlasLoaderStalls = c.stalls;
    LoaderSplash::LoadScene("target");
    ASSERT_GT(RunChange(), 0);
    EXPECT_EQ(Messages(), kFullSequence);  // "OnLoadSequenceComplete" exactly once
    const int additional = Find("OnLoadAdditionalScenes")->frame;
    const int complete = Find("OnLoadSequenceComplete")->frame;
    // The slowest loader decides: for {60, 25} the message may come 60 - 2 = 58 frames after the
    // additional-scenes message at the earliest. An empty list needs its own branch, because
    // max_element would return the end iterator.
    const int longest = c.stalls.empty() ? 0 : *std::max_element(c.stalls.begin(), c.stalls.end());
    // The target's loaders started two frames before the additional-scenes message.
    EXPECT_GE(complete, additional + longest - 2);
    EXPECT_EQ(engine::Debug::Contains("fade start"), c.fades);
    EXPECT_EQ(engine::Debug::Contains("fade background start"), c.fades);
}

// The lambda turns each case's name into part of the test's name, so names have to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, AtlasWait,
                         testing::Values(AtlasCase{"NoLoader", {}, false}, AtlasCase{"OneReady", {0}, true},
                                         AtlasCase{"TwoOneSlow", {0, 40}, true},
                                         AtlasCase{"TwoBothSlow", {60, 25}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderSplashTest, FadesTurnTheSpritesTransparentOverPointThreeSeconds) {
    // One loader is needed even though it is ready at once: a target without any would bring no
    // fade.
    g_target.atlasLoaderStalls = {0};
    LoaderSplash::LoadScene("target");
    for (int i = 0; i < 2000 && !Find("OnLoadSequenceComplete"); ++i) Step();
    GameObject* overlay = GameObject::Find("overlay");
    ASSERT_NE(overlay, nullptr);
    auto* logoSprite =
        overlay->transform()->Find("Sprite/logo sprite")->gameObject()->GetComponent<engine::Sprite>();
    auto* backSprite = overlay->transform()
                           ->Find("whitebackground/background sprite")
                           ->gameObject()
                           ->GetComponent<engine::Sprite>();
    Step(7);  // 0.14 s and the first pass
    // About half of the 0.3 s has passed, so alpha must lie strictly between 1 and 0. Red keeps
    // its full value because the fade changes alpha alone.
    EXPECT_GT(logoSprite->color().a, 0.0f);
    EXPECT_LT(logoSprite->color().a, 1.0f);
    EXPECT_FLOAT_EQ(logoSprite->color().r, 1.0f);
    // The overlay destroys itself when its out-animation ends, 0.3 s after the fade began:
    // read the sprites through Refs and keep the last alpha they showed.
    engine::Ref<engine::Sprite> logoRef(logoSprite), backRef(backSprite);
    float logoAlpha = 1.0f, backAlpha = 1.0f;
    // Alpha is read before each step, so the values kept come from the last frame in which both
    // sprites still existed.
    for (int i = 0; i < 20 && logoRef && backRef; ++i) {
        logoAlpha = logoRef->color().a;
        backAlpha = backRef->color().a;
        Step();
    }
    EXPECT_FALSE(logoRef);
    EXPECT_NEAR(logoAlpha, 0.0f, 1e-5f);
    EXPECT_NEAR(backAlpha, 0.0f, 1e-5f);
}

struct ClipCase {
    const char* name;
    bool animation, eventIn, eventOut;
    const char* errorText;
};

class ClipEventTimeout : public LoaderSplashTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(ClipEventTimeout, MissingClipEventEndsWithAnErrorLineAndTheChangeCompletes) {
    const ClipCase& c = GetParam();
    g_overlay.animation = c.animation;
    g_overlay.eventIn = c.eventIn;
    g_overlay.eventOut = c.eventOut;
    LoaderSplash::LoadScene("target");
    // Steps of 0.1 s let 400 frames cover 40 s, enough for the time-outs to run out in few frames.
    const int frames = RunChange(400, 0.1f);
    ASSERT_GT(frames, 0) << "still loading after 40 s";
    EXPECT_GE(frames * 0.1f, LoaderOverlay::ClipEventTimeout);  // generous: no early give-up
    EXPECT_FALSE(LoaderSplash::IsLoading());
    EXPECT_EQ(Messages(), kFullSequence);
    EXPECT_TRUE(engine::Debug::Contains(c.errorText));
    EXPECT_NE(GameObject::Find("in target"), nullptr);
}

// The first two rows build the same overlay and look for different error lines of one run: with no
// in-event to stop at, the clip runs on to its out-event long before the out-animation is due. The
// last row has no clip at all and checks the line for the out-event.
INSTANTIATE_TEST_SUITE_P(Table, ClipEventTimeout,
                         testing::Values(ClipCase{"NoInEvent", true, false, true, "sent no OnAnimatedIn"},
                                         ClipCase{"OutEventBeforeTheScene", true, false, true,
                                                  "OnAnimatedOut before the out-animation"},
                                         ClipCase{"NoOutEvent", true, true, false, "sent no OnAnimatedOut"},
                                         ClipCase{"NoClipAtAll", false, false, false,
                                                  "sent no OnAnimatedOut"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderSplashTest, ClipEventsInTimeRaiseNoTimeoutEvenOnLongWaits) {
    g_target.atlasLoaderStalls = {800};  // 16 s of atlas wait: longer than the time-out
    LoaderSplash::LoadScene("target");
    ASSERT_GT(RunChange(), 0);
    // The time-out applies to waiting for clip events, not to the atlas wait between them, so 800
    // stalled frames raise no error.
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(LoaderSplashTest, ListenerMayStartTheNextChangeFromTheCompletionMessage) {
    g_script.chainTo = "start";
    LoaderSplash::LoadScene("target");
    // The first change ends; the second one runs from its handler.
    for (int i = 0; i < 2000 && Messages().size() < 8; ++i) Step();
    // The loop stopped at the eighth message, which makes two sequences of four. This call then
    // waits until the second overlay is gone too.
    ASSERT_GT(RunChange(), 0);
    std::vector<std::string> twice = kFullSequence;
    twice.insert(twice.end(), kFullSequence.begin(), kFullSequence.end());
    EXPECT_EQ(Messages(), twice);
    EXPECT_NE(GameObject::Find("in start"), nullptr);
    EXPECT_EQ(GameObject::Find("in target"), nullptr);
}

TEST_F(LoaderSplashTest, MissingLogoIsReportedAndTheChangeGoesOn) {
    g_overlay.logo = false;
    LoaderSplash::LoadScene("target");
    ASSERT_GT(RunChange(), 0);
    EXPECT_EQ(Messages(), kFullSequence);
    EXPECT_TRUE(engine::Debug::Contains("no child \"Sprite\""));
}

TEST_F(LoaderSplashTest, TwinRunsTheSameSequenceOnItsOwnFlag) {
    g_overlay.twin = true;
    Loader::LoadScene("target");
    EXPECT_TRUE(Loader::IsLoading());
    // The twin keeps its own flag and scene name, so starting it has to leave LoaderSplash idle
    // and its name empty.
    EXPECT_FALSE(LoaderSplash::IsLoading());
    EXPECT_EQ(Loader::GetCurrentScene(), "target");
    EXPECT_EQ(LoaderSplash::GetCurrentScene(), "");
    ASSERT_GT(RunChange(), 0);
    EXPECT_EQ(Messages(), kFullSequence);
    for (auto& h : g_script.heard) EXPECT_FALSE(h.splashLoading) << h.message;
    EXPECT_FALSE(Loader::IsLoading());
    EXPECT_NE(GameObject::Find("in target"), nullptr);
}

TEST_F(LoaderSplashTest, TwinWithoutLogoStopsAtTheInEvent) {
    g_overlay.twin = true;
    g_overlay.logo = false;
    bool askedForMusic = false;
    MusicManager::SetClipNameSupplier([&](const std::string&) {
        askedForMusic = true;
        return std::string();
    });
    Loader::LoadScene("target");
    // Unlike LoaderSplash, the twin does not get past the in-event without a logo. The wait is
    // longer than the clip-event time-out, so the halt is lasting and not just slow.
    Step(1500);  // 30 s
    EXPECT_EQ(g_script.loads, std::vector<std::string>{"loader"});
    EXPECT_FALSE(askedForMusic);
    EXPECT_EQ(Messages(), std::vector<std::string>{"OnStartLoadSequence"});
    EXPECT_TRUE(Loader::IsLoading());
    EXPECT_TRUE(engine::Debug::Contains("no child \"Sprite\""));
}

// Needs a fixture of its own because LoaderSplashTest puts a "loader" scene into the build, and
// here there must be none.
class LoaderSplashWithoutOverlayTest : public WorldTest {
protected:
    LoaderSplashWithoutOverlayTest() {
        toolkit::RegisterToolkitClasses();
        SceneManager::AddToBuild("target", [] { GameObject::Create("in target"); });
    }
};

TEST_F(LoaderSplashWithoutOverlayTest, RefusesWithAnErrorAndStaysIdle) {
    LoaderSplash::LoadScene("target");
    EXPECT_FALSE(LoaderSplash::IsLoading());
    EXPECT_TRUE(engine::Debug::Contains("no overlay scene"));
    // Gives a load that was queued despite the refusal enough frames to show itself.
    Step(3);
    EXPECT_EQ(GameObject::Find("in target"), nullptr);
}

}  // namespace

namespace {

// The engine flag the overlay polls: up from the request until the load is done.
TEST_F(LoaderSplashTest, SceneLoadFlagCoversQueuedAndHeldLoads) {
    EXPECT_FALSE(SceneManager::isLoadingScene());
    SceneManager::LoadScene("extra", engine::LoadSceneMode::Additive);
    // The load is merely queued and runs in the next step, yet the flag must be up already.
    // Otherwise the overlay could take its wait as over in the very frame of its request.
    EXPECT_TRUE(SceneManager::isLoadingScene());
    Step();
    EXPECT_FALSE(SceneManager::isLoadingScene());
    auto op = SceneManager::LoadSceneAsync("target");
    // Holding back activation keeps the load unfinished for as many frames as the test wants, and
    // the flag has to stay up throughout.
    op->allowSceneActivation = false;
    Step(5);
    EXPECT_TRUE(SceneManager::isLoadingScene());
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(SceneManager::isLoadingScene());
}

}  // namespace
