// The settings window's rows: named by the backend's list when the data has one, else by
// the window's own list; each row is wired once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Build.h"
#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/data/CPDataManager.h"
#include "crosspromotion/settings/CPSettingsManager.h"
#include "crosspromotion/settings/CPSettingsUIManager.h"
#include "crosspromotion/settings/CPSettingsUIModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/settings/TovGameSettings.h"
#include "framework/settings/TovGameSettingsController.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::CrossPromotion;
using Tov::Base::EventAggregator::OnModuleInitializedEvent;
using Tov::Base::EventAggregator::TovBaseEventAggregator;
using Tov::Base::GameSettings::TovGameSettingsController;
using Tov::Base::GameSettings::TovGameSettingsModuleType;

namespace {

// One start of the settings module: the data held, whether the game adds its own toggle, and the
// rows expected. Row names are in lower case, and their order in the list does not matter because
// both sides are sorted.
struct RowsCase {
    const char* name;
    const char* json;  // empty: no data held
    bool gameHasCustom;
    std::vector<std::string> shown;
};

// Brings up the world as far as the module needs it, but does not start the loader, so a test can
// still put data or toggles in place before Launch.
class CPSettingsRowsTest : public WorldTest, public ::testing::WithParamInterface<RowsCase> {
protected:
    CPSettingsRowsTest() {
        engine::Debug::SetStderr(false);
        content::RegisterBuild();
        engine::SceneManager::LoadScene("empty");
        Step();
        Tov::Base::TovBase::Instance();
        // Subscribed before any launch, because Launch waits for this announcement to know that
        // the module is ready. Other modules announce themselves through the same event, hence the
        // check of the key.
        TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>().Subscribe(
            OnModuleInitializedEvent::EventAction(this, "init", [this](const std::string& key) {
                if (key == CPLoader::ModuleKey)
                    announced++;
            }));
    }
    // Steps until the loader's module has announced itself, for at most 200 frames, so a start
    // that never finishes fails instead of looping forever. The ASSERT leaves only this helper;
    // the calling test goes on after a failure.
    void Launch() {
        loader.LoadAndInitializeModule();
        for (int i = 0; i < 200 && announced == 0; ++i)
            Step();
        ASSERT_GT(announced, 0);
    }
    // Finds a row whether it is shown or not, and gives null when no row has the type, so callers
    // check the result before using it.
    static CPSettingsUIModule* Row(TovGameSettingsModuleType type) {
        for (auto* row : engine::FindObjectsOfType<CPSettingsUIModule>(true))
            if (row->moduleType == type)
                return row;
        return nullptr;
    }
    // Reads each row's own active flag, not its visibility on screen, so the rows can be checked
    // without opening the window.
    static std::vector<std::string> ShownRows() {
        std::vector<std::string> names;
        for (auto* row : engine::FindObjectsOfType<CPSettingsUIModule>(true))
            if (row->gameObject()->activeSelf()) {
                std::string n = Tov::Base::GameSettings::ToString(row->moduleType);
                // The cast to unsigned char matters: tolower is undefined for negative values,
                // which a plain char can hold.
                std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
                names.push_back(n);
            }
        std::sort(names.begin(), names.end());
        return names;
    }

    CPLoader loader;
    // Counts the loader's announcements; Launch stops waiting at the first.
    int announced = 0;
};

TEST_P(CPSettingsRowsTest, TheBackendsListDecidesTheRowsWhenTheDataHasOne) {
    // The toggle and the data both go in ahead of Launch, since the rows are checked right after
    // it with no later refresh.
    if (GetParam().gameHasCustom)
        TovGameSettingsController::SetupCustomToggle("Extra", false);
    if (*GetParam().json)
        CPDataManager::Instance()->ProcessCPData(GetParam().json, false);
    Launch();
    std::vector<std::string> expected = GetParam().shown;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ShownRows(), expected);
}

// An empty list counts as no list, so the window's own sfx and music rows appear. "MUSIC" and
// "Music" both match, so case is ignored. The game's custom row joins even when the list leaves it
// out: ["Music"] gives music and custom. A list whose names match no row shows none, with no
// fallback.
INSTANTIATE_TEST_SUITE_P(
    Rows, CPSettingsRowsTest,
    ::testing::Values(RowsCase{"NoData", "", false, {"sfx", "music"}},
                      RowsCase{"NoDataGameCustom", "", true, {"sfx", "music", "custom"}},
                      RowsCase{"DataWithoutList", R"({"settingsModules": []})", false, {"sfx", "music"}},
                      RowsCase{"MusicOnly", R"({"settingsModules": ["MUSIC"]})", false, {"music"}},
                      RowsCase{"MusicAndGameCustom", R"({"settingsModules": ["Music"]})", true, {"music", "custom"}},
                      RowsCase{"CustomNamedByBackend", R"({"settingsModules": ["sfx", "custom"]})", false,
                               {"sfx", "custom"}},
                      RowsCase{"NoRowAnswersCrossPromotion", R"({"settingsModules": ["crosspromotion"]})", false, {}}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// A separate suite, because one suite cannot mix TEST_F and TEST_P. It borrows the helpers only:
// no parameter is set here, so GetParam must not be called.
class CPSettingsWiringTest : public CPSettingsRowsTest {};

TEST_F(CPSettingsWiringTest, ARowNamedByBothListsReportsAndSavesEachChangeOnce) {
    // The window's own list holds the same two names, so a row wired once per list would handle
    // one press twice.
    CPDataManager::Instance()->ProcessCPData(R"({"settingsModules": ["sfx", "music"]})", false);
    Launch();
    int changes = 0;
    TovGameSettingsController::OnSettingsDataChangedWithType.Add(this, "count", [&changes](TovGameSettingsModuleType t) {
        if (t == TovGameSettingsModuleType::MUSIC)
            changes++;
    });
    CPSettingsManager::ShowSettings();
    CPSettingsUIModule* music = Row(TovGameSettingsModuleType::MUSIC);
    ASSERT_NE(music, nullptr);
    // The starting state is read, not assumed, so the check holds whichever way the setting
    // begins.
    const bool before = music->State();
    music->OnButtonPressed();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Tov::Base::GameSettings::Core::TovGameSettings::Instance().SavedSettings().musicEnabled, !before);
    // Reopened: the new listeners replace the old ones.
    CPSettingsUIManager::Instance()->OnBackButtonPressed();
    CPSettingsManager::ShowSettings();
    music->OnButtonPressed();
    // One more than before. A listener left over from the first opening would bring the total to 3
    // and switch the setting back.
    EXPECT_EQ(changes, 2);
}

TEST_F(CPSettingsWiringTest, ARowShowsThePicturesAndTextOfItsStateAndMovesItsKnob) {
    Launch();
    CPSettingsManager::ShowSettings();
    CPSettingsUIModule* sound = Row(TovGameSettingsModuleType::SFX);
    ASSERT_NE(sound, nullptr);
    // Only the distance from the centre is kept, because the sign depends on the state the row
    // starts in. It must not be zero, or the two knob positions would be the same.
    const float x = std::fabs(sound->moduleButton->anchoredPosition().x);
    ASSERT_GT(x, 0);
    // Each press flips the state, so two rounds cover both on and off, whichever comes first, and
    // the last press restores the starting state.
    for (int i = 0; i < 2; ++i) {
        const bool on = sound->State();
        EXPECT_EQ(sound->onModuleImage->sprite, on ? sound->onModuleSpriteActive : sound->onModuleSpriteInactive);
        EXPECT_EQ(sound->offModuleImage->sprite, on ? sound->offModuleSpriteInactive : sound->offModuleSpriteActive);
        EXPECT_EQ(sound->moduleButtonText->text(), on ? "On" : "Off");
        EXPECT_FLOAT_EQ(sound->moduleButton->anchoredPosition().x, on ? x : -x);
        sound->OnButtonPressed();
    }
}

}  // namespace
