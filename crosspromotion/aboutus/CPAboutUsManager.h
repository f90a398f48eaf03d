#pragma once
// The parents page: its menu button opens, after the parental gate, the panel about the
// studio (or, in overlay mode SettingPageOnly, the settings window directly). The panel
// is filled from the module data by its CPAboutUsDataManager.
#include <string>

#include "crosspromotion/core/CPModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace Tov::CrossPromotion {

class CPAboutUsDataManager;
class CPAboutUsOrientationController;

enum class CPAboutUsState { Close = 1, Open = 2 };

// The built-in links, used until backend data replaces them.
struct CPWebServiceURLs {
    static constexpr const char* NewsletterURL = "https://www.example.com/newsletter";
    static constexpr const char* PrivacyPolicyURL = "https://www.example.com/privacy";
    static constexpr const char* SupportURL = "https://www.example.com/support";
    static constexpr const char* LearnMoreURL = "https://www.example.com/";
};

class CPAboutUsManager : public CPModule {
public:
    static constexpr const char* GAME_LAUNCH_COUNT_KEY = "GameLaunchCount";
    static constexpr int LAUNCHES_BEFORE_SHOW_RATE_US_REQUEST = 5;

    engine::Ref<CPAboutUsDataManager> cpAboutUsDataManager;
    engine::Ref<CPAboutUsOrientationController> cpAboutUsOrientationController;

    std::string privacyPolicyURL, supportURL, newsletterURL;
    std::string learnMoreAboutTovikURL = CPWebServiceURLs::LearnMoreURL;
    std::string rateUsUrl;

    void Initialize() override;
    CPModuleType ModuleType() const override { return CPModuleType::CPAboutUs; }
    // Fills the panel from the data, once the panel is not open.
    void FillVisualizersWithCPData() override;
    void RegisterForOnLoadedBackendImagesLoaded() override;
    void UnregisterForOnLoadedBackendImagesLoaded() override;
    void OnOpenModule() override;
    void OnCloseModule() override;

    void AboutUsButtonLogic();
    void OnParentsLockFinished(bool passed);
    void ChangeModuleState(CPAboutUsState state);
    void OpenWebsitePrivacyPolicy();
    void OpenWebsiteSupport();
    void OpenWebsiteNewsletter();
    void OpenWebsiteRateUs();
    void OpenWebsiteLearnMoreAboutTovik();
    void OpenInfoButtonPanel();
    void OnSettingsButtonPressed();
    void HideWarningIconOnVersionInfoPopup();

    CPAboutUsState State() const { return cpAboutUsState; }
    int SessionCountForRateUs() const { return sessionCountForRateUs; }

    void Update() override;

private:
    engine::Routine FillWhenClosed();
    void SetActivePanel(bool active);

    CPAboutUsState cpAboutUsState = CPAboutUsState::Close;
    int sessionCountForRateUs = 0;
    engine::RoutineHandle fillRoutine;
};

}  // namespace Tov::CrossPromotion
