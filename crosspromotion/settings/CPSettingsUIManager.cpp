/*
 * Runs the settings window: picks the panels for the current layout, prepares the listed rows and
 * passes row changes and confirmed resets to the listeners given to ShowWindow. Initialize has to
 * run first, as ShowWindow does nothing without a registered instance. Opening switches
 * multi-touch off and sets a drag threshold suited to the screen, and HideWindow puts both earlier
 * values back. The instance and the saved threshold are kept in State(), the saved multi-touch
 * value in the window itself.
 */
#include "crosspromotion/settings/CPSettingsUIManager.h"

#include <algorithm>

#include "crosspromotion/aboutus/CPAboutUsManager.h"
#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPModuleSettings.h"
#include "crosspromotion/core/CPOrientationController.h"
#include "crosspromotion/core/CPUrlPolicy.h"
#include "crosspromotion/data/CPDataManager.h"
#include "crosspromotion/settings/CPSettingsUIModule.h"
#include "engine/core/Strings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "framework/settings/TovGameSettings.h"

namespace Tov::CrossPromotion {

namespace {
struct WindowState {
    engine::Ref<CPSettingsUIManager> instance;
    int defaultPixelDragThresholdValue = 0;
};

WindowState& State() {
    static WindowState state;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        // Set before registering because the reset callback calls State() again.
        resetRegistered = true;
        engine::ResetRegistry::Add([] { State() = WindowState{}; });
    }
    return state;
}

// Row names are matched exactly and in lower case. RowNames lowers the backend's names to fit, but
// returns the window's own list as it is, so its entries must already be lower case.
std::string RowName(CPSettingsUIManager::SettingType type) {
    std::string name = Base::GameSettings::ToString(type);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}
}  // namespace

CPSettingsUIManager* CPSettingsUIManager::Instance() {
    return State().instance.Get();
}

bool CPSettingsUIManager::Visible() {
    CPSettingsUIManager* w = Instance();
    return w && w->IsVisible();
}

int CPSettingsUIManager::DragThresholdFor(float dpi) {
    // Scales 28 pixels at 160 dpi: 320 dpi gives 56, while 120 dpi would give 21 and is lifted to
    // the minimum of 28. A reported dpi of 0 also ends at 28.
    return std::max(28, static_cast<int>(dpi * 28.0f / 160.0f));
}

void CPSettingsUIManager::Initialize() {
    RegisterCameraToCanvas();
    // A second window removes itself and returns before it touches the shared state or the input
    // settings, so the first one stays in charge.
    if (Instance() && Instance() != this) {
        engine::Destroy(gameObject());
        return;
    }
    State().instance = this;
    // The page's orientation controller has chosen (and keeps the one layout a
    // landscape-only scene has); without one the screen decides.
    const CPOrientationController* orientation = cpOrientationController.Get();
    const bool landscape = orientation ? orientation->IsLandscape() : CPModuleSettings::IsLandscapeModeOn();
    // The methods below work on these three choices and not on the landscape and portrait fields,
    // so the layout picked here stays in use until Initialize runs again.
    settingsPanel = landscape ? settingsPanelLandscape : settingsPanelPortrait;
    confirmationPanel = landscape ? confirmationPanelLandscape : confirmationPanelPortrait;
    modulesList = landscape ? modulesListLandscape : modulesListPortrait;
    // Adds the game's own row names to the window's list, skipping those already there, so running
    // this twice adds nothing new.
    for (const std::string& name : Base::GameSettings::Core::TovGameSettings::UIModulePanelList())
        if (std::find(uiModulePanelList.begin(), uiModulePanelList.end(), name) == uiModulePanelList.end())
            uiModulePanelList.push_back(name);
    // The backend's row names decide when the data has some, else the window's own list.
    // Either way each row is prepared and wired once, so a change is reported (and saved)
    // once.
    PrepareRows(RowNames());
    // Has to come before CloseWindow, which writes this value back to the input and would
    // otherwise apply one that was never read.
    previousMultiTouchValue = engine::Input::multiTouchEnabled();
    CloseWindow();
    engine::GameObject* privacy =
        settingsPrivacyPolicyLandscape ? settingsPrivacyPolicyLandscape.Get() : settingsPrivacyPolicyPortrait.Get();
    if (privacy)
        privacy->SetActive(IsSettingPageOnly());
}

std::vector<std::string> CPSettingsUIManager::RowNames() const {
    const CPData* data = CPDataManager::IsPresent() ? CPDataManager::Data() : nullptr;
    // Data that is present but names no rows counts as no data, so the window does not come up
    // empty.
    if (!data || data->settingsModules.empty())
        return uiModulePanelList;
    std::vector<std::string> names;
    for (const std::string& settingsModule : data->settingsModules) {
        // Lowered before the duplicate test, so "SFX" and "sfx" from the backend give one entry.
        const std::string name = engine::ToLowerAscii(settingsModule);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    // The custom row belongs to the game, so it is added when the game lists it even if the
    // backend does not name it.
    const auto& extra = Base::GameSettings::Core::TovGameSettings::UIModulePanelList();
    const std::string custom = CPSettingsUIPanelsName::CustomUIPanel;
    if (std::find(extra.begin(), extra.end(), custom) != extra.end() &&
        std::find(names.begin(), names.end(), custom) == names.end())
        names.push_back(custom);
    return names;
}

void CPSettingsUIManager::PrepareRows(const std::vector<std::string>& names) {
    const auto& saved = Base::GameSettings::Core::TovGameSettings::Instance().SavedSettings();
    for (const auto& ref : modulesList) {
        CPSettingsUIModule* row = ref.Get();
        if (!row)
            continue;
        const bool listed = std::find(names.begin(), names.end(), RowName(row->moduleType)) != names.end();
        row->gameObject()->SetActive(listed);
        // An unlisted row is hidden and gets neither a saved value nor a listener.
        if (!listed)
            continue;
        // Sets the row to its saved state before the listener below is attached. Other types
        // receive no saved value but are still wired.
        switch (row->moduleType) {
        case SettingType::SFX: row->Initialize(saved.sfxEnabled); break;
        case SettingType::MUSIC: row->Initialize(saved.musicEnabled); break;
        case SettingType::CUSTOM: row->Initialize(saved.customEnabled); break;
        default: break;
        }
        engine::Ref<CPSettingsUIManager> self(this);
        // Assigned and not appended, so preparing a row again replaces its listener. The Ref
        // covers a row that reports after the window is gone.
        row->OnSettingStateChanged = [self](SettingType type, bool state) {
            if (CPSettingsUIManager* w = self.Get())
                w->OnModuleStateChanged(type, state);
        };
    }
}

void CPSettingsUIManager::ShowWindow(ChangeListener onChange, ResetListener onReset) {
    CPSettingsUIManager* w = Instance();
    if (!w)
        return;
    if (engine::EventSystem* es = engine::EventSystem::current()) {
        // Stored only on the Close -> Open transition, so that a second Show does not
        // remember the raised value as the one to restore.
        if (!w->IsVisible())
            State().defaultPixelDragThresholdValue = es->pixelDragThreshold;
        es->pixelDragThreshold = DragThresholdFor(engine::Screen::dpi());
    }
    // Saved only when opening from closed: a second Show would store the false set just below, and
    // closing would then leave multi-touch off.
    if (!w->IsVisible())
        w->previousMultiTouchValue = engine::Input::multiTouchEnabled();
    engine::Input::SetMultiTouchEnabled(false);
    // Listeners of an earlier opening are dropped, so changes reach only the latest caller.
    w->OnSettingChanged.clear();
    w->OnSettingsResetConfirmed.clear();
    if (onChange)
        w->OnSettingChanged.push_back(std::move(onChange));
    if (onReset)
        w->OnSettingsResetConfirmed.push_back(std::move(onReset));
    w->cpSettingsUIWindowState = CPSettingsUIWindowState::Open;
    if (engine::GameObject* p = w->settingsPanel.Get())
        p->SetActive(true);
}

// Also used by Initialize to start hidden. It restores multi-touch but leaves the drag threshold
// to HideWindow, as none has been stored at that point.
void CPSettingsUIManager::CloseWindow() {
    cpSettingsUIWindowState = CPSettingsUIWindowState::Close;
    engine::Input::SetMultiTouchEnabled(previousMultiTouchValue);
    if (engine::GameObject* p = settingsPanel.Get())
        p->SetActive(false);
    if (engine::GameObject* p = confirmationPanel.Get())
        p->SetActive(false);
}

void CPSettingsUIManager::HideWindow() {
    CPSettingsUIManager* w = Instance();
    if (!w)
        return;
    // Checked before CloseWindow marks the window closed. For a window that was never opened the
    // stored threshold could still be its initial 0, which must not be written to the event
    // system.
    if (w->IsVisible())
        if (engine::EventSystem* es = engine::EventSystem::current())
            es->pixelDragThreshold = State().defaultPixelDragThresholdValue;
    w->CloseWindow();
}

void CPSettingsUIManager::OnBackButtonPressed() {
    if (!IsVisible())
        return;
    // The parents page set its reason before the gate; in this mode it has no panel to close it.
    if (IsSettingPageOnly())
        CPLoader::SetIsModuleOnScreen(std::string("page.") + CPModuleTypeName(CPModuleType::CPAboutUs), false);
    HideWindow();
    OnSettingChanged.clear();
    OnSettingsResetConfirmed.clear();
}

// The backend's address is preferred; the built-in one serves when there is no data or its address
// is empty.
void CPSettingsUIManager::OpenPrivacyPolicy() {
    const CPData* data = CPDataManager::IsPresent() ? CPDataManager::Data() : nullptr;
    if (data && !data->aboutUs.privacyPolicy.url.empty())
        CPUrlPolicy::Open(data->aboutUs.privacyPolicy.url);
    else
        CPUrlPolicy::Open(CPWebServiceURLs::PrivacyPolicyURL);
}

void CPSettingsUIManager::OnResetProgressButtonPressed() {
    ChangeConfirmationWindowState(true);
}

void CPSettingsUIManager::ChangeConfirmationWindowState(bool state) {
    if (engine::GameObject* p = confirmationPanel.Get())
        p->SetActive(state);
}

void CPSettingsUIManager::OnConfirmationWindowBackButtonPressed() {
    ChangeConfirmationWindowState(false);
}

// Either answer closes the confirmation panel, but only a yes runs the reset listeners, and it
// does so first.
void CPSettingsUIManager::OnConfirmationWindowButtonPressed(bool decision) {
    if (decision)
        OnResetConfirmed();
    ChangeConfirmationWindowState(false);
}

void CPSettingsUIManager::OnResetConfirmed() {
    // Iterates over a copy, because a listener may close or reopen the window, which clears the
    // original list and would invalidate the loop. OnModuleStateChanged does the same.
    auto listeners = OnSettingsResetConfirmed;
    for (auto& l : listeners)
        l();
}

void CPSettingsUIManager::OnModuleStateChanged(SettingType type, bool state) {
    auto listeners = OnSettingChanged;
    for (auto& l : listeners)
        l(type, state);
}

void CPSettingsUIManager::Update() {
    if (IsVisible() && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        OnBackButtonPressed();
}

void CPSettingsUIManager::OnDestroy() {
    CPModule::OnDestroy();
    engine::Input::SetMultiTouchEnabled(true);
    modulesList.clear();
    // Only the registered window clears the reference; a duplicate destroyed by Initialize must
    // not unregister the live one.
    if (State().instance.Get() == this)
        State().instance = nullptr;
}

}  // namespace Tov::CrossPromotion
