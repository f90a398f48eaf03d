/*
 * Drives a connector directly and checks both directions of its work. Queries must follow
 * PersistentData as it stands at the moment of the call, while a setter must carry a switch
 * through to the stored preference and, for sound and music, to the audio volume.
 */
#include "game/flow/CsVelobarConnector.h"

#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "game/GameClasses.h"
#include "game/flow/PersistentData.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/audio/AudioVolumeControl.h"

namespace {

class CsVelobarConnectorTest : public WorldTest {
protected:
    CsVelobarConnectorTest() {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
    }
    CsVelobarConnector connector;
};

TEST_F(CsVelobarConnectorTest, AnswersAboutTheGameFromItsPreferences) {
    EXPECT_EQ(connector.GetGameId(), 23);
    // The connector already exists here, so the getter has to read the shared data when asked and
    // not a copy taken at construction.
    PersistentData::Get().musicEnabled = false;
    EXPECT_FALSE(connector.GetMusicEnabled());
    EXPECT_TRUE(connector.GetSoundEnabled());
    EXPECT_FALSE(connector.IsApplicationBusy());
    EXPECT_TRUE(connector.IsOnScreenPromoPage());
    EXPECT_FALSE(connector.HasCustomToggle());
    EXPECT_TRUE(connector.HasSoundSettings());
}

TEST_F(CsVelobarConnectorTest, SwitchesAreStoredSavedAndApplied) {
    connector.SetSoundEnabled(false);
    EXPECT_FALSE(CsVelobarConnector::soundEnabled);
    EXPECT_FALSE(PersistentData::Get().soundEnabled);
    // The fallback of -1 is neither on nor off, so a key that was never written fails here instead
    // of passing for a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("soundenabled", -1), 0);
    EXPECT_FLOAT_EQ(AudioVolumeControl::getSoundVolume(), 0.0f);
    connector.SetMusicEnabled(true);
    EXPECT_FLOAT_EQ(AudioVolumeControl::getMusicVolume(), 1.0f);
    connector.SetShowPromotion(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("showpromotion", -1), 0);
    connector.SetCustomToggleEnabled(true);
    EXPECT_TRUE(connector.GetCustomToggleEnabled());
}

TEST_F(CsVelobarConnectorTest, KeysAreEmptyUnlessTheBuildNamesThemAndTestModeIsRelayed) {
    EXPECT_EQ(connector.GetGooglePlayFlurryKey(), "");
    EXPECT_EQ(connector.GetIOSFlurryKey(), "");
    EXPECT_EQ(connector.GetSamsungFlurryKey(), "");
    EXPECT_EQ(connector.GetBrimloFlurryKey(), "");
    connector.EnableTestMode();  // nobody listens: nothing happens
    int raised = 0;
    // The lambda refers to a local while the connector belongs to the fixture and outlives it, so
    // nothing may raise the event after this test body ends.
    connector.OnEnableTestMode.Add(&raised, "count", [&raised] { ++raised; });
    connector.EnableTestMode();
    EXPECT_EQ(raised, 1);
}

}  // namespace
