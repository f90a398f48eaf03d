// The menu "SplashScreen" as built for the game, run in fixed steps: what is shown when,
// the play button and the back key.
#include "content/flow/MenuScene.h"

#include <gtest/gtest.h>

#include <string>

#include "content/Build.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Collider.h"
#include "framework/settings/TovGameSettingsController.h"
#include "game/flow/PersistentData.h"
#include "game/flow/SplashAnimals.h"
#include "game/flow/SplashBus.h"
#include "game/flow/SplashUI.h"
#include "game/scenery/BusFace.h"
#include "game/scenery/BusState.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/loader/LoaderSplash.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using engine::Vector3;

// At 50 steps a second the cue at 0.8 s falls on step 40, and checks 0.1 s to either side of it
// are five whole steps away.
constexpr float kDt = 0.02f;

class MenuSceneTest : public WorldTest {
protected:
    // The build has to be registered before a test asks for "SplashScreen" by name, so it happens
    // in the constructor, ahead of every test body.
    MenuSceneTest() { content::RegisterBuild(); }

    void LoadMenu() {
        SceneManager::LoadScene("SplashScreen");
        Step(1, kDt);  // the load, at the end of the frame
        Step(1, kDt);  // the menu's first frame: every Start
        // The two steps above are not counted, so the times given to RunTo start after the menu's
        // first frame.
        frames_ = 0;
    }
    // Runs until `seconds` after the menu's first frame.
    void RunTo(float seconds) {
        // The time is absolute, not a duration: RunTo(0.9f) after RunTo(0.7f) adds only the ten
        // missing steps, and a time already passed adds none. The small slack keeps rounding from
        // costing an extra step when frames_ * kDt lands just under the wanted time.
        while (static_cast<float>(frames_) * kDt < seconds - 1e-4f) {
            Step(1, kDt);
            ++frames_;
        }
    }
    // A missing object is recorded as a failure but does not end the test, so the null still comes
    // back. Callers that go on to use the object assert on it first.
    static GameObject* Find(const char* name) {
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    static float ScaleX(const char* name) {
        GameObject* o = GameObject::Find(name);
        // The -1 for a missing object fails both kinds of check made on it, equal to 0 (hidden)
        // and greater than 0 (growing).
        return o ? o->transform()->localScale().x : -1.0f;
    }
    // Counts messages that contain the text, not its occurrences: a message holding it twice adds
    // one. The count covers all captured messages, not just those since the last call.
    static int LogCount(const std::string& text) {
        int n = 0;
        for (const auto& e : engine::Debug::Captured())
            if (e.message.find(text) != std::string::npos)
                ++n;
        return n;
    }
    static int Errors() {
        int n = 0;
        // Exceptions are a log type of their own and have to be counted beside plain errors;
        // warnings pass.
        for (const auto& e : engine::Debug::Captured())
            if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception)
                ++n;
        return n;
    }
    static bool Playing(const char* object, const char* clip) {
        GameObject* o = GameObject::Find(object);
        auto* anim = o ? o->GetComponent<engine::Animation>() : nullptr;
        // A missing object or one without an Animation counts as not playing.
        return anim && anim->IsPlaying(clip);
    }

    int frames_ = 0;
};

TEST_F(MenuSceneTest, TimelineBusInLogoThenPlayButtonThenTheMenuIsReached) {
    LoadMenu();
    GameObject* bus = Find("SplashBus");
    ASSERT_NE(bus, nullptr);
    // The position is copied here, and the later checks measure the bus against this copy.
    const Vector3 target = Find("BusTarget")->transform()->position();
    EXPECT_LT(bus->transform()->position().x, target.x - 20) << "the bus starts off the street";
    // Scale 0 is how the logo and the button stay hidden although their objects already exist.
    EXPECT_FLOAT_EQ(ScaleX("LogoSprite"), 0.0f);
    EXPECT_FLOAT_EQ(ScaleX("backbutton"), 0.0f);

    // 0.7 s and 0.9 s bracket the message at 0.8 s, so a wave that starts clearly early or late
    // fails one of the two checks.
    RunTo(0.7f);
    EXPECT_FALSE(Playing("Tovik", "waving")) << "the character waits for the bus's message at 0.8 s";
    RunTo(0.9f);
    EXPECT_TRUE(Playing("Tovik", "waving"));
    EXPECT_FLOAT_EQ(ScaleX("LogoSprite"), 0.0f) << "the logo waits another second";

    // The logo is due one second after the message, at 1.8 s. It must still be hidden at 1.75 s
    // and already growing at 2.05 s.
    RunTo(1.75f);
    EXPECT_FLOAT_EQ(ScaleX("LogoSprite"), 0.0f);
    RunTo(2.05f);
    EXPECT_NEAR(bus->transform()->position().x, target.x, 1e-3f) << "the bus has braked at its target";
    EXPECT_GT(ScaleX("LogoSprite"), 0.0f);
    EXPECT_FLOAT_EQ(ScaleX("backbutton"), 0.0f);

    RunTo(2.45f);
    EXPECT_FLOAT_EQ(ScaleX("LogoSprite"), 1.0f);
    EXPECT_FLOAT_EQ(ScaleX("backbutton"), 0.0f) << "the button waits 0.2 s after the logo";
    // The log line belongs to the end of the button's entrance, so it must be absent now and
    // present exactly once at 3.1 s.
    EXPECT_EQ(LogCount("SplashUI: play button shown"), 0);

    RunTo(2.7f);
    EXPECT_GT(ScaleX("backbutton"), 0.0f);
    RunTo(3.1f);
    // The final size is compared with the scale that SplashUI keeps, so resizing the button in the
    // scene does not break this check.
    EXPECT_FLOAT_EQ(ScaleX("backbutton"), engine::FindObjectOfType<SplashUI>()->_playButtonScale.x);
    EXPECT_GT(ScaleX("backbutton"), 1.0f) << "as large as built";
    EXPECT_EQ(LogCount("SplashUI: play button shown"), 1);

    // The wave ends and the character cheers.
    RunTo(3.2f);
    EXPECT_TRUE(Playing("Tovik", "happy_cheering"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MenuSceneTest, EveryAnimalCheersAfterItsOwnDelayThenWaits) {
    LoadMenu();
    auto animals = engine::FindObjectsOfType<SplashAnimals>();
    // Without this lower bound the loops below would pass on an empty list.
    ASSERT_GE(animals.size(), 3u);
    float last = 0;
    for (SplashAnimals* a : animals) {
        // The delay is drawn from the range rang.x to rang.y and must already be set when LoadMenu
        // returns, because the run times below are worked out from it.
        EXPECT_GE(a->delay, a->rang.x);
        EXPECT_LE(a->delay, a->rang.y);
        last = std::max(last, a->delay);
    }
    // Just after the longest delay every animal has begun. The one with the shortest delay must
    // still be cheering then, so the spread of the delays has to stay shorter than the cheer.
    RunTo(last + 0.1f);
    for (SplashAnimals* a : animals)
        EXPECT_TRUE(Playing(a->gameObject()->name().c_str(), "happy_cheer")) << a->gameObject()->name();
    RunTo(last + 1.5f);
    for (SplashAnimals* a : animals)
        EXPECT_TRUE(Playing(a->gameObject()->name().c_str(), "waiting")) << a->gameObject()->name();
}

TEST_F(MenuSceneTest, BrakeSoundPlaysAndFadesFromTheMessageOn) {
    LoadMenu();
    GameObject* brake = Find("SoundBusBrake");
    ASSERT_NE(brake, nullptr);
    auto* control = brake->GetComponent<AudioVolumeControl>();
    // Before the message at 0.8 s the sound plays at its full relative volume, which gives the
    // fade its starting point.
    RunTo(0.1f);
    EXPECT_TRUE(brake->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(control->GetRelativeVolume(), 1.0f);
    RunTo(1.0f);
    // Taken 0.2 s after the message. The lower value at 3 s then shows that the volume goes on
    // falling and does not just drop once.
    const float early = control->GetRelativeVolume();
    EXPECT_LT(early, 1.0f);
    RunTo(3.0f);
    EXPECT_LT(control->GetRelativeVolume(), early);
    EXPECT_EQ(BusState::idle, engine::FindObjectOfType<BusFace>()->State());
}

// The menu bus on its own (the real menu's framework bridge writes the framework's switches
// over the stored ones when the framework has launched).
TEST_F(MenuSceneTest, StoredSwitchesOffSilenceTheMenuAndTheFadeEndsAtOnce) {
    // Both switches are stored before the bus exists, so its first frames already find them off.
    PersistentData::Get().soundEnabled = false;
    PersistentData::Get().musicEnabled = false;
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* bus = GameObject::Create("Bus");
    GameObject* brake = GameObject::Create("SoundBusBrake", bus->transform());
    auto* source = brake->AddComponent<engine::AudioSource>();
    // 44100 samples at 44100 Hz on one channel make a clip of one second.
    source->SetClip(engine::AudioClip::Create("brake", 44100, 1, 44100));
    auto* control = brake->AddComponent<AudioVolumeControl>();
    // The brake child with its source and volume control is complete before the bus is added, and
    // the target is set before the first step runs any of the bus's code.
    bus->AddComponent<SplashBus>()->targetPos = target->transform();
    Step(2, kDt);
    EXPECT_FLOAT_EQ(AudioVolumeControl::getSoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioVolumeControl::getMusicVolume(), 0.0f);
    // 50 steps of 0.02 s are one second, 1.04 s with the two steps before.
    Step(50, kDt);  // past the message at 0.8 s
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    EXPECT_FLOAT_EQ(control->GetRelativeVolume(), 1.0f) << "a silent brake sound has nothing to fade";

    // Only the sound switch changes, so the music volume staying at 0 shows that the two are
    // applied separately. The stored value takes effect through ApplySoundSettings, without a new
    // bus.
    PersistentData::Get().soundEnabled = true;
    SplashBus::ApplySoundSettings();
    EXPECT_FLOAT_EQ(AudioVolumeControl::getSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(AudioVolumeControl::getMusicVolume(), 0.0f);
}

TEST_F(MenuSceneTest, PlayButtonStartsTheDriveOnceAndSwitchesItsColliderOff) {
    LoadMenu();
    // After the cross-promotion teasers have scaled in: the play button ignores taps meanwhile.
    RunTo(4.5f);
    GameObject* play = Find("backbutton");
    ASSERT_NE(play, nullptr);
    // The message goes straight to the object and needs no touch to hit its collider. The
    // switched-off collider is therefore not what drops the second tap below.
    play->SendMessage("OnTouch", engine::Value());
    EXPECT_TRUE(LoaderSplash::IsLoading());
    EXPECT_EQ(LoaderSplash::GetCurrentScene(), "newdriving3");
    EXPECT_FALSE(play->GetComponent<engine::Collider>()->enabled());
    play->SendMessage("OnTouch", engine::Value());
    // The teasers scaling out hold the second tap off before it reaches the loader.
    EXPECT_EQ(LogCount("StartButton: play"), 1) << "the second request is dropped";
    EXPECT_EQ(LoaderSplash::GetCurrentScene(), "newdriving3");
    // The limit of 1200 steps is 20 s of game time. A load that never ends then fails the scene
    // check below instead of hanging the test.
    for (int i = 0; i < 1200 && LoaderSplash::IsLoading(); ++i)
        Step(1, 1.0f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "newdriving3");
}

TEST_F(MenuSceneTest, BackKeyQuitsFromTheMenuButNotDuringASceneChange) {
    LoadMenu();
    RunTo(0.5f);
    engine::InputInjector::Key(engine::KeyCode::Escape, true);
    Step(1, kDt);
    EXPECT_FALSE(engine::Application::quitRequested()) << "a press alone does not quit";
    // The change starts between press and release, so the release that would otherwise quit
    // arrives while the loader is busy.
    LoaderSplash::LoadScene("newdriving3");
    engine::InputInjector::Key(engine::KeyCode::Escape, false);
    Step(1, kDt);
    EXPECT_FALSE(engine::Application::quitRequested());
    for (int i = 0; i < 1200 && LoaderSplash::IsLoading(); ++i) Step(1, 1.0f / 60);
    SceneManager::LoadScene("SplashScreen");
    Step(2, kDt);
    // The same press and release with no change under way must quit, which shows that the refusal
    // above came from the loading and not from a key that went unnoticed.
    engine::InputInjector::Key(engine::KeyCode::Escape, true);
    Step(1, kDt);
    engine::InputInjector::Key(engine::KeyCode::Escape, false);
    Step(1, kDt);
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
