/*
 * Creates the handler that joins the framework to the game and observes the results through
 * volumes, preferences, log lines and a shared list of calls. Adding a handler launches the
 * framework, which applies the sound, music and promotion switches and calls whichever optional
 * modules have registered entry points. Later changes arrive as events, from the settings
 * controller or from the intro scene messenger. Module entry points and settings are static, so
 * they must be prepared before a handler is added and emptied afterwards. The same fixture also
 * covers the stored switches and the playtime tracker.
 */
#include "game/flow/TovFrameworkHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/UIClasses.h"
#include "framework/FrameworkClasses.h"
#include "framework/core/TovBase.h"
#include "framework/settings/TovGameSettingsController.h"
#include "game/GameClasses.h"
#include "game/flow/FrameworkModuleServices.h"
#include "game/flow/GamePlaytimeTracker.h"
#include "game/flow/IntroSceneMessenger.h"
#include "game/flow/PersistentData.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/audio/AudioVolumeControl.h"

using Tov::Base::TovBase;
using Tov::Base::GameSettings::TovGameSettingsController;
using Tov::Base::GameSettings::TovGameSettingsModuleType;

namespace {

std::vector<std::string> calls;

class TovFrameworkHandlerTest : public WorldTest {
protected:
    TovFrameworkHandlerTest() {
        // The data file and the variable naming its folder must be in place before a test adds a
        // handler, because adding one launches the framework.
        const auto resources = std::filesystem::path(dataHome()) / "resources";
        std::filesystem::create_directories(resources);
        // Both modules enabled, as the shipped configuration has them, but neither is linked.
        std::ofstream(resources / "TovBaseRuntimeData.json")
            << R"({"advertisementInformationData": {"enabled": true}, "crossPromotionInformationData": {"enabled": true}})";
        ::setenv("BUSGAME_RESOURCES", resources.c_str(), 1);
        engine::RegisterUIClasses();
        RegisterFrameworkClasses();
        RegisterGameClasses();
        calls.clear();
        engine::Debug::ClearCapture();
    }
    ~TovFrameworkHandlerTest() override {
        ::unsetenv("BUSGAME_RESOURCES");
        // The entry points are static, and some tests give them lambdas that refer to locals.
        // Empty functions must replace those before another test can call them.
        FrameworkModuleServices::SetInitializeAds({});
        FrameworkModuleServices::SetCrossPromotion({}, {});
        FrameworkModuleServices::SetStarter({}, {});
    }
    TovFrameworkHandler* AddHandler() {
        return engine::GameObject::Create("TovFrameworkHandler")->AddComponent<TovFrameworkHandler>();
    }
    // Counts captured messages of any log type that contain the text anywhere, so a prefix of a
    // longer line is enough.
    static int CountLog(const std::string& text) {
        int n = 0;
        for (auto& e : engine::Debug::Captured())
            if (e.message.find(text) != std::string::npos)
                n++;
        return n;
    }
};

TEST_F(TovFrameworkHandlerTest, CreatingItLaunchesTheFrameworkWithoutModulesAndAppliesTheSwitches) {
    // Half volume is neither on nor off, so the 1.0 expected below has to come from the launch.
    AudioVolumeControl::SetSoundVolume(0.5f);
    // The music module is turned off before the handler exists, so the launch itself must pick up
    // this state.
    TovGameSettingsController::ChangeModuleStateWithoutSavingSettings(TovGameSettingsModuleType::MUSIC,
                                                                      false);
    AddHandler();
    EXPECT_NE(TovBase::Instance(), nullptr);
    EXPECT_EQ(AudioVolumeControl::getSoundVolume(), 1.0f);
    EXPECT_EQ(AudioVolumeControl::getMusicVolume(), 0.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("soundenabled", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("musicenabled", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("showpromotion", -1), 1);
    // Sound and music are each applied and saved on their own, which gives two messages: one for
    // the switch that is on and one for the one that is off.
    EXPECT_EQ(CountLog("Data saved!!!"), 2);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(TovFrameworkHandlerTest, ModulesThatArePresentAreCalledThroughTheirEntryPoints) {
    FrameworkModuleServices::SetInitializeAds([] { calls.push_back("ads"); });
    FrameworkModuleServices::SetCrossPromotion([] { calls.push_back("in"); }, [] { calls.push_back("out"); });
    // The starter stands for a module that goes away once released: the first function reports its
    // presence, and the second clears the flag that the first one reads.
    bool present = true;
    FrameworkModuleServices::SetStarter([&] { return present; },
                                        [&] {
                                            calls.push_back("release");
                                            present = false;
                                        });
    engine::GameObject::Create("IntroSceneMessenger")->AddComponent<IntroSceneMessenger>();
    AddHandler();
    // Creating the handler is enough for these two. The cross-promotion calls wait for the
    // messenger's events, so "in" and "out" appear only after the two calls below.
    EXPECT_EQ(calls, (std::vector<std::string>{"ads", "release"}));
    IntroSceneMessenger::ReachedIntroScene();
    IntroSceneMessenger::StartingGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"ads", "release", "in", "out"}));
    // A second bridge launches again: the ads entry decides itself whether to act twice;
    // the starter is released only while one is present.
    AddHandler();
    // The release would follow "ads" as it did in the first launch, so "ads" being last shows that
    // the absent starter was left alone.
    EXPECT_EQ(calls.back(), "ads");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "release"), 1);
}

TEST_F(TovFrameworkHandlerTest, MissingModulesAnswerNotPresent) {
    // The fixture registers no entry points, so each call must report false and do nothing, rather
    // than call an empty function.
    EXPECT_FALSE(FrameworkModuleServices::InitializeAds());
    EXPECT_FALSE(FrameworkModuleServices::AnimateCrossPromotionIn());
    EXPECT_FALSE(FrameworkModuleServices::AnimateCrossPromotionOut());
    EXPECT_FALSE(FrameworkModuleServices::IsStarterPresent());
}

// A settings event and the volumes expected after it. Both start at 1 with both modules off in the
// settings, so a 0 marks the one switch that followed the event.
struct SettingsChange {
    const char* name;
    TovGameSettingsModuleType type;
    float sound;
    float music;
};

// GoogleTest finds this function through the argument's namespace and prints the row's name in
// failures instead of its raw bytes.
void PrintTo(const SettingsChange& c, std::ostream* os) {
    *os << c.name;
}

// Adds a parameter to the existing fixture, so these cases share its setup and teardown.
class TovFrameworkHandlerSettings : public TovFrameworkHandlerTest,
                                    public ::testing::WithParamInterface<SettingsChange> {};

TEST_P(TovFrameworkHandlerSettings, ASettingsChangeMovesOnlyItsOwnSwitch) {
    const SettingsChange& c = GetParam();
    // The handler comes first because its launch applies the current settings. Added after the two
    // modules are turned off, it would silence both volumes itself.
    AddHandler();
    // Everything off in the settings, but only the changed type may follow.
    TovGameSettingsController::ChangeModuleStateWithoutSavingSettings(TovGameSettingsModuleType::SFX, false);
    TovGameSettingsController::ChangeModuleStateWithoutSavingSettings(TovGameSettingsModuleType::MUSIC,
                                                                      false);
    // The volumes are raised directly, behind the settings' back, so that settings and audio
    // disagree until an event brings one of them into line.
    AudioVolumeControl::SetSoundVolume(1.0f);
    AudioVolumeControl::SetMusicVolume(1.0f);
    // The launch has already logged its two saves, which must not be counted with those of the
    // event.
    engine::Debug::ClearCapture();
    TovGameSettingsController::OnSettingsDataChangedWithType.Raise(c.type);
    EXPECT_EQ(AudioVolumeControl::getSoundVolume(), c.sound);
    EXPECT_EQ(AudioVolumeControl::getMusicVolume(), c.music);
    // Sfx expects volumes 0 and 1, hence one save; ResetGame expects 1 and 1, hence none.
    EXPECT_EQ(CountLog("Data saved!!!"), (c.sound == 0.0f || c.music == 0.0f) ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TovFrameworkHandlerSettings,
    ::testing::Values(SettingsChange{"Sfx", TovGameSettingsModuleType::SFX, 0.0f, 1.0f},
                      SettingsChange{"Music", TovGameSettingsModuleType::MUSIC, 1.0f, 0.0f},
                      SettingsChange{"ResetGame", TovGameSettingsModuleType::RESETGAME, 1.0f, 1.0f},
                      SettingsChange{"Custom", TovGameSettingsModuleType::CUSTOM, 1.0f, 1.0f}),
    [](const ::testing::TestParamInfo<SettingsChange>& info) { return std::string(info.param.name); });

TEST_F(TovFrameworkHandlerTest, ADestroyedHandlerLeavesNoSubscription) {
    TovFrameworkHandler* handler = AddHandler();
    engine::DestroyImmediate(handler->gameObject());
    // The framework instance outlives the handler, so a subscription left behind would point at a
    // destroyed object.
    EXPECT_EQ(TovBase::Instance()->OnUtilitiesAndModulesLaunched.Count(), 0);
    EXPECT_EQ(TovGameSettingsController::OnSettingsDataChangedWithType.Count(), 0);
    // A new one gets the launch again.
    engine::Debug::ClearCapture();
    // The framework instance already exists here, yet a late handler still has to receive the
    // launch and apply both switches.
    AddHandler();
    EXPECT_EQ(CountLog("Data saved!!!"), 2);
}

TEST_F(TovFrameworkHandlerTest, TheMessengerRaisesOnlyWhileItLivesAndASecondOneRemovesItself) {
    int reached = 0;
    IntroSceneMessenger::ReachedIntroScene();  // before any messenger: nothing
    auto* first = engine::GameObject::Create("IntroSceneMessenger")->AddComponent<IntroSceneMessenger>();
    // The listener is registered under the first messenger, whose destruction must leave the event
    // with no listeners at all.
    IntroSceneMessenger::OnReachedIntroScene.Add(first, "count", [&] { reached++; });
    engine::GameObject::Create("Second")->AddComponent<IntroSceneMessenger>();
    // The surplus messenger is gone by the end of this frame, and the first one must remain the
    // active one.
    Step();
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    IntroSceneMessenger::ReachedIntroScene();
    EXPECT_EQ(reached, 1);
    engine::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(IntroSceneMessenger::IsActive());
    EXPECT_EQ(IntroSceneMessenger::OnReachedIntroScene.Count(), 0);
    IntroSceneMessenger::ReachedIntroScene();
    EXPECT_EQ(reached, 1);
}

TEST_F(TovFrameworkHandlerTest, PersistentDataReadsOnlyOneAsOn) {
    engine::PlayerPrefs::SetInt("soundenabled", 2);
    engine::PlayerPrefs::SetInt("showpromotion", 0);
    // The reset drops the data held so far, so that Get reads the preferences written just above.
    // A stored 2 counts as off, and the absent music key as on.
    PersistentData::ResetClassState();
    PersistentData& data = PersistentData::Get();
    EXPECT_FALSE(data.soundEnabled);
    EXPECT_TRUE(data.musicEnabled);  // absent
    EXPECT_FALSE(data.showPromotion);
}

TEST_F(TovFrameworkHandlerTest, ThePlaytimeTrackerWritesOnPauseAndLogsFromTheSecondPauseOn) {
    auto* tracker = engine::GameObject::Create("GamePlaytimeTracker")->AddComponent<GamePlaytimeTracker>();
    Step();
    // The tracker has not been started, so this first pause stores a time of zero and logs
    // nothing.
    tracker->OnApplicationPause(true);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("GamePlayingTime"));
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("GamePlayingTime"), 0.0f);
    EXPECT_EQ(CountLog("Total Game Playing Time: "), 0);
    GamePlaytimeTracker::StartTracker();
    // Ten frames of half a second make the 5.0 seconds expected in the preference.
    Step(10, 0.5f);
    tracker->OnApplicationPause(false);
    tracker->OnApplicationPause(true);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("GamePlayingTime"), 5.0f);
    EXPECT_EQ(CountLog("Total Game Playing Time: "), 1);
    // Once the pause has stored the time, the running count begins again at zero, so the same
    // seconds are not counted twice.
    EXPECT_EQ(GamePlaytimeTracker::CurrentGamePlayingTime(), 0.0f);
}

}  // namespace
