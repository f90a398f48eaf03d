/*
 * Checks the background music. PlayClip makes a new object named "music" that loops its clip,
 * survives scene loads and fades in from silence, while the player before it fades out and is
 * destroyed. StartMusicFor asks the installed supplier for the clip name of a scene and starts
 * that clip the same way. Once a cross-fade is over, activeMusic() refers to the new player alone.
 * The default fade takes 3 s, so tests that need a finished fade run a zero-length frame and then
 * 4 s.
 */
#include "toolkit/audio/MusicManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/audio/ToolkitAudioClasses.h"

namespace {

// Clip names are given without their folder; the clips themselves are resources under "music/".
constexpr const char* kDriving = "TovB_Background Track v.3";
constexpr const char* kMenu = "TovB_Splash Screen Music";

class MusicManagerTest : public WorldTest {
protected:
    MusicManagerTest() {
        engine::RegisterAudioClasses();
        RegisterToolkitAudioClasses();
        engine::SceneManager::AddToBuild("a", [] { engine::GameObject::Create("in a"); });
        engine::SceneManager::AddToBuild("b", [] { engine::GameObject::Create("in b"); });
    }

    // Skips players already marked for destruction. A caller that indexes the result expects the
    // older player first, so the order of AllGameObjects matters.
    std::vector<engine::GameObject*> Players() const {
        std::vector<engine::GameObject*> out;
        for (auto* o : world.AllGameObjects())
            if (o->name() == "music" && !o->IsDestroying())
                out.push_back(o);
        return out;
    }
    static AudioVolumeControl* ControlOf(engine::GameObject* o) {
        return o->GetComponent<AudioVolumeControl>();
    }
    static engine::AudioSource* SourceOf(engine::GameObject* o) {
        return o->GetComponent<engine::AudioSource>();
    }
};

TEST_F(MusicManagerTest, PlayerLoopsThePackagedClipAndFadesInFromSilence) {
    // Has to come before PlayClip, which gives the ceiling to the control of the new player.
    MusicManager::maxVolume = 0.5f;
    MusicManager::PlayClip(kDriving);
    auto players = Players();
    ASSERT_EQ(players.size(), 1u);
    engine::AudioSource* source = SourceOf(players[0]);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_GT(source->clip()->length(), 1.0f);
    EXPECT_TRUE(source->loop);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    AudioVolumeControl* control = ControlOf(players[0]);
    EXPECT_TRUE(control->isMusic);
    EXPECT_FLOAT_EQ(control->maxVolume, 0.5f);
    EXPECT_TRUE(players[0]->persistent());
    ASSERT_EQ(MusicManager::activeMusic().size(), 1u);
    EXPECT_EQ(MusicManager::activeMusic()[0].Get(), players[0]);

    // A zero-length frame lets the control start before fade time is counted.
    Step(1, 0.0f);
    Step(1, 1.5f);
    EXPECT_NEAR(source->volume, 0.25f, 1e-5f);  // half way, times the ceiling
    Step(1, 1.5f);
    EXPECT_NEAR(source->volume, 0.5f, 1e-5f);
}

TEST_F(MusicManagerTest, NormalizedStartTimeSeeksIntoTheClip) {
    MusicManager::PlayClip(kMenu, false, 0.5f, 1.0f);
    // at() throws when there is no player, so the test fails here instead of reading past the end.
    engine::AudioSource* source = SourceOf(Players().at(0));
    // The start time is a fraction of the clip: 0.5 means half its length in seconds.
    EXPECT_NEAR(source->time(), source->clip()->length() * 0.5f, 1e-3f);
    EXPECT_FALSE(ControlOf(Players().at(0))->isMusic);
}

TEST_F(MusicManagerTest, CrossFadeOverThreeSecondsLeavesOnlyTheNewPlayer) {
    MusicManager::PlayClip(kMenu);
    Step(1, 0.0f);
    // The third frame reaches full volume and the fourth ends the fade.
    Step(4, 1.0f);  // the menu track is at full volume
    engine::Ref<engine::GameObject> menu(Players().at(0));
    ASSERT_FLOAT_EQ(ControlOf(menu.Get())->GetRelativeVolume(), 1.0f);

    MusicManager::PlayClip(kDriving);
    auto players = Players();
    ASSERT_EQ(players.size(), 2u);
    engine::Ref<engine::GameObject> driving(players[1]);
    Step(1, 0.0f);
    Step(1, 1.5f);
    EXPECT_NEAR(ControlOf(menu.Get())->GetRelativeVolume(), 0.5f, 1e-5f);
    EXPECT_NEAR(ControlOf(driving.Get())->GetRelativeVolume(), 0.5f, 1e-5f);
    // Relative volumes of the two add up to one through the whole cross-fade.
    Step(1, 1.5f);
    EXPECT_TRUE(menu);
    EXPECT_NEAR(ControlOf(menu.Get())->GetRelativeVolume(), 0.0f, 1e-5f);
    Step(1, 0.02f);  // the fade ends the frame after it reached silence
    EXPECT_FALSE(menu);
    EXPECT_TRUE(driving);
    ASSERT_EQ(MusicManager::activeMusic().size(), 1u);
    EXPECT_EQ(MusicManager::activeMusic()[0].Get(), driving.Get());
}

TEST_F(MusicManagerTest, TwoStartsInOneFrameFadeOutTheFirstSilentPlayerToo) {
    MusicManager::SetClipNameSupplier(
        [](const std::string& scene) { return scene == "menu" ? kMenu : kDriving; });
    MusicManager::StartMusicFor("menu");
    engine::Ref<engine::GameObject> first(Players().at(0));
    MusicManager::StartMusicFor("drive");
    ASSERT_EQ(Players().size(), 2u);
    // The first player is still at volume 0 from its fade in, so its fade out is at the target
    // from the outset. It has to be marked for destruction all the same, or a silent player would
    // stay behind.
    EXPECT_EQ(ControlOf(first.Get())->fadeTarget, 0.0f);
    EXPECT_TRUE(ControlOf(first.Get())->destroyAfterFade);
    Step(2);
    EXPECT_FALSE(first);
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_EQ(SourceOf(Players()[0])->clip()->name(), kDriving);
    EXPECT_EQ(MusicManager::activeMusic().size(), 1u);
}

TEST_F(MusicManagerTest, AskingForThePlayingTrackAgainStartsASecondPlayerOfIt) {
    MusicManager::PlayClip(kMenu);
    Step(1, 0.0f);
    Step(4, 1.0f);
    // The running track is not treated as a special case: it starts afresh in a second player and
    // cross-fades with itself.
    MusicManager::PlayClip(kMenu);
    EXPECT_EQ(Players().size(), 2u);
    Step(1, 0.0f);
    Step(4, 1.0f);
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_EQ(SourceOf(Players()[0])->clip()->name(), kMenu);
}

struct SupplierCase {
    const char* name;
    bool installSupplier;
    std::string clipForScene;  // what the supplier answers
    // Counts the player left after 4 s, old or new. Even an empty or unknown clip name leaves a
    // new player in place of the old one.
    int playersAfterFade;
    bool oldStillPlays;
};

class StartMusicFor : public MusicManagerTest, public testing::WithParamInterface<SupplierCase> {};

TEST_P(StartMusicFor, FollowsTheSupplier) {
    const SupplierCase& c = GetParam();
    MusicManager::PlayClip(kMenu);
    engine::Ref<engine::GameObject> old(Players().at(0));
    Step(1, 0.0f);
    Step(4, 1.0f);
    if (c.installSupplier) {
        // The supplier stays installed beyond this block, so it owns a copy of the string.
        std::string clip = c.clipForScene;
        MusicManager::SetClipNameSupplier([clip](const std::string&) { return clip; });
    }
    MusicManager::StartMusicFor("scene");
    Step(1, 0.0f);
    Step(4, 1.0f);
    EXPECT_EQ(static_cast<int>(Players().size()), c.playersAfterFade);
    EXPECT_EQ(static_cast<bool>(old), c.oldStillPlays);
}

INSTANTIATE_TEST_SUITE_P(Table, StartMusicFor,
                         testing::Values(SupplierCase{"NoSupplierKeepsTheOldMusic", false, "", 1, true},
                                         SupplierCase{"EmptyClipFadesToSilence", true, "", 1, false},
                                         SupplierCase{"MissingResourceStillFadesTheOldOut", true,
                                                      "no such track", 1, false},
                                         SupplierCase{"RealClipReplacesTheOld", true, kDriving, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicManagerTest, PlayerSurvivesASingleSceneLoad) {
    engine::SceneManager::LoadScene("a");
    Step();
    MusicManager::PlayClip(kDriving);
    engine::Ref<engine::GameObject> player(Players().at(0));
    // Loading b drops the objects of a; the player remains because it is persistent.
    engine::SceneManager::LoadScene("b");
    Step(2);
    EXPECT_TRUE(player);
    EXPECT_EQ(engine::GameObject::Find("in a"), nullptr);
}

TEST_F(MusicManagerTest, ClipNameThatLeavesTheResourcesIsRefused) {
    MusicManager::PlayClip("../../etc/passwd");
    // A refused name still produces a player, but its source has no clip and an error is logged.
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_EQ(SourceOf(Players()[0])->clip(), nullptr);
    EXPECT_GE(engine::Debug::Count(engine::LogType::Error), 1);
}

}  // namespace
