/*
 * Tests the game settings through the static controller: reading switches, changing them with and
 * without saving, muting, the custom toggle and the stored JSON record. Most tests change
 * something, then compare the live value, the raised events and the text under the "settings" key,
 * which need not agree. Restart starts a new run on the same preferences, so what it reads back
 * shows what was really saved. During a temporary mute the live switches are off while the
 * remembered ones are what a save writes.
 */
#include "framework/settings/TovGameSettingsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/settings/TovGameSettings.h"
#include "tests/framework/settings/SettingsTestWorld.h"

namespace {

using Tov::Base::GameSettings::TovGameSettingsController;
using Tov::Base::GameSettings::TovGameSettingsModuleType;
using Tov::Base::GameSettings::Core::TovGameSettings;
using Type = TovGameSettingsModuleType;
using Controller = TovGameSettingsController;

// Compared as exact text, so the order of the fields matters here, although reading a record does
// not depend on it.
const std::string kAllOnCustomOff =
    R"({"sfxEnabled":true,"musicEnabled":true,"crossPromotionEnabled":true,"customEnabled":false,"resetProgressEnabled":true})";

class TovGameSettingsControllerTest : public SettingsTestWorld {
protected:
    // Every raise of the three events, as "changed", "reset" or the type's name.
    void Listen() {
        // The three listeners write to one list, so tests can check the order across different
        // events and not only how often each was raised.
        Controller::OnSettingsDataChangedWithType.Add(
            this, "typed", std::function<void(Type)>([this](Type t) { events.push_back(ToString(t)); }));
        Controller::OnSettingsDataChanged.Add(this, "changed",
                                              std::function<void()>([this] { events.push_back("changed"); }));
        Controller::OnSettingsGameResetProgress.Add(
            this, "reset", std::function<void()>([this] { events.push_back("reset"); }));
    }
    // The fallback tells "no record yet" from a stored one, and lets a test compare before and
    // after even when nothing was ever saved.
    static std::string Stored() { return engine::PlayerPrefs::GetString("settings", "<none>"); }
    static bool Sfx() { return Controller::GetModuleStatus(Type::SFX); }
    static bool Music() { return Controller::GetModuleStatus(Type::MUSIC); }

    std::vector<std::string> events;
};

// Reading settings must not create a record. If it did, a custom toggle set up later would find
// customEnabled already stored and lose its default.
TEST_F(TovGameSettingsControllerTest, FirstStartHasEverySwitchOnButCustomAndWritesNothing) {
    EXPECT_TRUE(Sfx());
    EXPECT_TRUE(Music());
    EXPECT_FALSE(Controller::GetModuleStatus(Type::CUSTOM));
    EXPECT_TRUE(Controller::ShouldShowCrossPromotion());
    EXPECT_EQ(TovGameSettings::Instance().CustomToggleTitle(), "Custom title not set");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("settings"));
    Restart();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("settings")) << "nothing reached the preferences file";
}

struct ToggleCase {
    Type type;
    const char* stored;  // the record after switching this one off
};

class SettingToggle : public TovGameSettingsControllerTest,
                      public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingToggle, SavedChangeRaisesItsTypeAndSurvivesARestart) {
    const ToggleCase& c = GetParam();
    Listen();
    const bool before = Controller::GetModuleStatus(c.type);
    // Flips the switch instead of turning it off, because CUSTOM starts off: its row expects
    // customEnabled to become true while the other two rows expect false.
    Controller::ChangeModuleState(c.type, !before);
    EXPECT_EQ(Controller::GetModuleStatus(c.type), !before);
    EXPECT_EQ(events, std::vector<std::string>{ToString(c.type)});
    EXPECT_EQ(Stored(), c.stored);

    Restart();
    EXPECT_EQ(Controller::GetModuleStatus(c.type), !before) << "read back from the preferences";
    EXPECT_EQ(Stored(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    EachSwitch, SettingToggle,
    ::testing::Values(
        ToggleCase{
            Type::SFX,
            R"({"sfxEnabled":false,"musicEnabled":true,"crossPromotionEnabled":true,"customEnabled":false,"resetProgressEnabled":true})"},
        ToggleCase{
            Type::MUSIC,
            R"({"sfxEnabled":true,"musicEnabled":false,"crossPromotionEnabled":true,"customEnabled":false,"resetProgressEnabled":true})"},
        ToggleCase{
            Type::CUSTOM,
            R"({"sfxEnabled":true,"musicEnabled":true,"crossPromotionEnabled":true,"customEnabled":true,"resetProgressEnabled":true})"}),
    [](const auto& info) { return std::string(ToString(info.param.type)); });

TEST_F(TovGameSettingsControllerTest, ChangeWithoutSavingRaisesTheEventButIsGoneAfterARestart) {
    Listen();
    // The change is live and raises its event like a saved one, but no record is written, so the
    // next run starts from the defaults with music on.
    Controller::ChangeModuleStateWithoutSavingSettings(Type::MUSIC, false);
    EXPECT_FALSE(Music());
    EXPECT_EQ(events, std::vector<std::string>{"MUSIC"});
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("settings"));
    Restart();
    EXPECT_TRUE(Music());
}

struct MuteCase {
    const char* name;
    bool musicOffBefore;
    bool permanentMute;
    bool permanentUnMute;
    bool sfxAfterUnMute, musicAfterUnMute;
    bool sfxAfterRestart, musicAfterRestart;
};

class Mutes : public TovGameSettingsControllerTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(Mutes, MuteAndUnMuteRestoreTheRememberedSwitches) {
    const MuteCase& c = GetParam();
    if (c.musicOffBefore)
        Controller::ChangeModuleState(Type::MUSIC, false);
    // Taken after the optional music change and before the mute. In the row with everything on,
    // nothing has been stored yet and this holds the fallback text.
    const std::string storedBefore = Stored();
    Listen();

    Controller::MuteAll(c.permanentMute);
    EXPECT_FALSE(Sfx());
    EXPECT_FALSE(Music());
    // The general event comes first, then MUSIC, then SFX. Both types are raised even if music was
    // off already, as in the first row.
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "MUSIC", "SFX"}));
    if (!c.permanentMute) {
        EXPECT_EQ(Stored(), storedBefore) << "a temporary mute never reaches the preferences";
    }

    events.clear();
    Controller::UnMuteAll(c.permanentUnMute);
    EXPECT_EQ(Sfx(), c.sfxAfterUnMute);
    EXPECT_EQ(Music(), c.musicAfterUnMute);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "MUSIC", "SFX"}));
    // Only when neither call saves must the record be untouched; a permanent mute or un-mute
    // rewrites it.
    if (!c.permanentMute && !c.permanentUnMute) {
        EXPECT_EQ(Stored(), storedBefore);
    }

    Restart();
    EXPECT_EQ(Sfx(), c.sfxAfterRestart);
    EXPECT_EQ(Music(), c.musicAfterRestart);
}

// In the third row the mute is saved, so the record holds both switches off. The temporary un-mute
// turns them on for this run only, and the restart reads them as off again. In the first row the
// un-mute brings back sound effects but leaves music off, as it was before the mute.
INSTANTIATE_TEST_SUITE_P(
    Table, Mutes,
    ::testing::Values(
        // name, music off before, permanent mute, permanent un-mute, after un-mute, after restart
        MuteCase{"TemporaryWithMusicOff", true, false, false, true, false, true, false},
        MuteCase{"TemporaryAllOn", false, false, false, true, true, true, true},
        MuteCase{"SavedMuteTemporaryUnMute", false, true, false, true, true, false, false},
        MuteCase{"SavedMuteSavedUnMute", false, true, true, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TovGameSettingsControllerTest, AppEndingDuringATemporaryMuteStartsUnmuted) {
    // Writes a record before the mute, so the restart reads stored values and does not merely fall
    // back to defaults that are on anyway.
    Controller::ChangeModuleState(Type::CUSTOM, true);
    Controller::MuteAll(false);
    Restart();
    EXPECT_TRUE(Sfx());
    EXPECT_TRUE(Music());
}

TEST_F(TovGameSettingsControllerTest, SavedChangeDuringATemporaryMuteKeepsTheOtherSwitchUnmuted) {
    Controller::MuteAll(false);
    // The save happens while both live switches are off. Sound effects are stored as the off just
    // chosen, but music is stored from its remembered value, true. The un-mute restores from the
    // same remembered values, so the new choice survives it.
    Controller::ChangeModuleState(Type::SFX, false);
    EXPECT_FALSE(Music()) << "the mute goes on";
    EXPECT_EQ(
        Stored(),
        R"({"sfxEnabled":false,"musicEnabled":true,"crossPromotionEnabled":true,"customEnabled":false,"resetProgressEnabled":true})")
        << "the muted music value is not the player's choice";
    Controller::UnMuteAll(false);
    EXPECT_FALSE(Sfx()) << "the change made during the mute";
    EXPECT_TRUE(Music());
}

TEST_F(TovGameSettingsControllerTest, SaveDuringATemporaryMuteStoresTheRememberedSwitches) {
    Controller::MuteAll(false);
    // Two different paths save during the mute, a switch change and a progress reset; neither may
    // write the muted values.
    Controller::ChangeModuleState(Type::CUSTOM, true);
    Controller::ResetGameProgress();
    Restart();
    EXPECT_TRUE(Sfx());
    EXPECT_TRUE(Music());
    EXPECT_TRUE(Controller::GetModuleStatus(Type::CUSTOM));
}

struct NonBooleanCase {
    Type type;
    const char* line;
};

class NonBooleanType : public TovGameSettingsControllerTest,
                       public ::testing::WithParamInterface<NonBooleanCase> {};

TEST_P(NonBooleanType, LogsTheErrorAndGivesFalse) {
    EXPECT_FALSE(Controller::GetModuleStatus(GetParam().type));
    // Exactly one error must be logged for one read. The ASSERT on the list guards back(), which
    // must not be called on an empty vector.
    ASSERT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    const auto& captured = engine::Debug::Captured();
    ASSERT_FALSE(captured.empty());
    EXPECT_EQ(captured.back().type, engine::LogType::Error);
    EXPECT_EQ(captured.back().message, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Types, NonBooleanType,
    ::testing::Values(NonBooleanCase{Type::RESETGAME,
                                     "TovGameSettings: Tov.Base.GameSettings.Core.TovGameSettings - Type is "
                                     "not used as boolean: RESETGAME"},
                      NonBooleanCase{Type::NONE,
                                     "TovGameSettings: Tov.Base.GameSettings.Core.TovGameSettings - Type is "
                                     "not used as boolean: NONE"}),
    [](const auto& info) { return std::string(ToString(info.param.type)); });

TEST_F(TovGameSettingsControllerTest, ResetProgressRaisesItsEventThenSaves) {
    // The handler looks for the record at the moment it is called. Nothing has been saved before,
    // so a missing key proves that the event is raised ahead of the save.
    Controller::OnSettingsGameResetProgress.Add(this, "check", std::function<void()>([this] {
                                                    events.push_back(engine::PlayerPrefs::HasKey("settings")
                                                                         ? "raised after save"
                                                                         : "raised before save");
                                                }));
    Controller::ResetGameProgress();
    EXPECT_EQ(events, std::vector<std::string>{"raised before save"});
    EXPECT_EQ(Stored(), kAllOnCustomOff);
}

TEST_F(TovGameSettingsControllerTest, CustomToggleSetupOffersThePanelOnceAndSaves) {
    Listen();
    Controller::SetupCustomToggle("Night mode", true);
    // Repeating the setup must not list the panel twice, though it does raise the CUSTOM event
    // again, hence two events and a single "custom" entry below.
    Controller::SetupCustomToggle("Night mode", true);
    EXPECT_TRUE(Controller::GetModuleStatus(Type::CUSTOM)) << "a record made now takes the default";
    EXPECT_EQ(TovGameSettings::Instance().CustomToggleTitle(), "Night mode");
    EXPECT_EQ(TovGameSettings::UIModulePanelList(), std::vector<std::string>{"custom"});
    // Comparing addresses shows that the accessor hands out the list itself and not a copy, so
    // changes made through either are seen by both.
    EXPECT_EQ(&TovGameSettings::UIModulePanelList(), &TovGameSettings::uiModulePanelList);
    EXPECT_TRUE(Controller::customToggleDefaultState);
    EXPECT_EQ(events, (std::vector<std::string>{"CUSTOM", "CUSTOM"}));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("settings"));

    Controller::DisableUIPanel("custom");
    // Removing a panel that is no longer listed does nothing.
    Controller::DisableUIPanel("custom");
    EXPECT_TRUE(TovGameSettings::UIModulePanelList().empty());
}

TEST_F(TovGameSettingsControllerTest, CustomToggleDefaultAppliesOnlyWhenNothingIsStored) {
    Controller::ChangeModuleState(Type::SFX, false);  // stores custom off
    Restart();
    // The record from the previous run already holds customEnabled as false, and a stored value
    // wins over the default of true passed here.
    Controller::SetupCustomToggle("Night mode", true);
    EXPECT_FALSE(Controller::GetModuleStatus(Type::CUSTOM));
    EXPECT_FALSE(Sfx());
}

struct StoredCase {
    const char* name;
    const char* text;
    bool sfx, music, crossPromotion, custom;
    int errors;
};

class StoredRecord : public TovGameSettingsControllerTest,
                     public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredRecord, IsReadByFieldNameAndCompletedWithDefaults) {
    const StoredCase& c = GetParam();
    // Writes the raw text past the controller and restarts, so the settings are built from exactly
    // this string.
    engine::PlayerPrefs::SetString("settings", c.text);
    engine::PlayerPrefs::Save();
    Restart();
    EXPECT_EQ(Sfx(), c.sfx);
    EXPECT_EQ(Music(), c.music);
    EXPECT_EQ(Controller::ShouldShowCrossPromotion(), c.crossPromotion);
    EXPECT_EQ(Controller::GetModuleStatus(Type::CUSTOM), c.custom);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), c.errors);
}

// A field missing from a readable object is taken as on, even customEnabled, which is why the
// first two rows expect custom to be true. A field of the wrong type also becomes true and logs
// one error. Text that is not a JSON object is dropped as a whole with one error and gives the
// first-start values, where custom is off.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredRecord,
    ::testing::Values(
        StoredCase{"OtherOrder", R"({"crossPromotionEnabled":false,"musicEnabled":false,"sfxEnabled":true})",
                   true, false, false, true, 0},
        StoredCase{"WrongType", R"({"sfxEnabled":"no","musicEnabled":false})", true, false, true, true, 1},
        StoredCase{"NotJson", "{sfxEnabled", true, true, true, false, 1},
        StoredCase{"NotAnObject", "[false]", true, true, true, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
