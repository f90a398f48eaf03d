#pragma once
// The parents settings window: sound, music and custom switches, a reset with
// confirmation, the privacy policy link. Initialised last of the pages.
#include <functional>
#include <string>
#include <vector>

#include "crosspromotion/core/CPModule.h"
#include "engine/core/GameObject.h"
#include "framework/settings/TovGameSettingsModuleType.h"

namespace Tov::CrossPromotion {

class CPSettingsUIModule;

// The row names: a row answers to the lower-cased name of its settings type, so no row
// answers to "crosspromotion".
struct CPSettingsUIPanelsName {
    static constexpr const char* SFXUIPanel = "sfx";
    static constexpr const char* MusicUIPanel = "music";
    static constexpr const char* CrossPromotionUIPanel = "crosspromotion";
    static constexpr const char* ResetGamePromotionUIPanel = "resetgame";
    static constexpr const char* CustomUIPanel = "custom";
};

enum class CPSettingsUIWindowState { Open = 0, Close = 1 };

class CPSettingsUIManager : public CPModule {
public:
    using SettingType = Base::GameSettings::TovGameSettingsModuleType;
    using ChangeListener = std::function<void(SettingType, bool)>;
    using ResetListener = std::function<void()>;

    engine::Ref<engine::GameObject> settingsPanelLandscape, confirmationPanelLandscape, settingsPrivacyPolicyLandscape;
    std::vector<engine::Ref<CPSettingsUIModule>> modulesListLandscape;
    engine::Ref<engine::GameObject> settingsPanelPortrait, confirmationPanelPortrait, settingsPrivacyPolicyPortrait;
    std::vector<engine::Ref<CPSettingsUIModule>> modulesListPortrait;

    std::vector<std::string> uiModulePanelList{CPSettingsUIPanelsName::SFXUIPanel, CPSettingsUIPanelsName::MusicUIPanel};

    static CPSettingsUIManager* Instance();
    static void ShowWindow(ChangeListener onChange, ResetListener onReset);
    static void HideWindow();
    static bool Visible();
    static int DragThresholdFor(float dpi);
    bool IsVisible() const { return cpSettingsUIWindowState == CPSettingsUIWindowState::Open; }

    void Initialize() override;
    CPModuleType ModuleType() const override { return CPModuleType::CPSettings; }
    void RegisterForOnLoadedBackendImagesLoaded() override {}
    void UnregisterForOnLoadedBackendImagesLoaded() override {}

    void OnBackButtonPressed();
    void OpenPrivacyPolicy();
    void OnResetProgressButtonPressed();
    void ChangeConfirmationWindowState(bool state);
    void OnConfirmationWindowBackButtonPressed();
    void OnConfirmationWindowButtonPressed(bool decision);
    void OnResetConfirmed();
    void OnModuleStateChanged(SettingType type, bool state);

    void Update() override;
    void OnDestroy() override;

private:
    // The names of the rows to show: the backend's list when the data has one.
    std::vector<std::string> RowNames() const;
    void PrepareRows(const std::vector<std::string>& names);
    void CloseWindow();

    CPSettingsUIWindowState cpSettingsUIWindowState = CPSettingsUIWindowState::Close;
    bool previousMultiTouchValue = true;
    engine::Ref<engine::GameObject> settingsPanel, confirmationPanel;
    std::vector<engine::Ref<CPSettingsUIModule>> modulesList;
    std::vector<ChangeListener> OnSettingChanged;
    std::vector<ResetListener> OnSettingsResetConfirmed;
};

}  // namespace Tov::CrossPromotion
