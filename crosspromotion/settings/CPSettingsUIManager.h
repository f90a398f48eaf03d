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

    std::vector<std::string> uiModulePanelList{"sfx", "music"};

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
    void PrepareRows(const std::vector<std::string>& names);
    void CloseWindow();

    CPSettingsUIWindowState cpSettingsUIWindowState = CPSettingsUIWindowState::Close;
    bool previousMultiTouchValue = true;
    engine::Ref<engine::GameObject> settingsPanel, confirmationPanel;
    std::vector<engine::Ref<CPSettingsUIModule>> modulesList;
    std::vector<ChangeListener> onSettingChanged;
    std::vector<ResetListener> onSettingsResetConfirmed;
};

}  // namespace Tov::CrossPromotion
