#pragma once
// The parents page: its menu button opens, after the parental gate, the panel about the
// studio (or, in overlay mode SettingPageOnly, the settings window directly).
#include <string>

#include "crosspromotion/core/CPModule.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace Tov::CrossPromotion {

enum class CPAboutUsState { Open = 0, Close = 1 };

struct CPWebServiceURLs {
    static constexpr const char* PrivacyPolicy = "https://www.example.com/privacy";
    static constexpr const char* Support = "https://www.example.com/support";
    static constexpr const char* Newsletter = "https://www.example.com/newsletter";
    static constexpr const char* LearnMore = "https://www.example.com/";
};

class CPAboutUsManager : public CPModule {
public:
    static constexpr const char* LaunchCountKey = "GameLaunchCount";

    engine::Ref<engine::GameObject> panel;  // panel and background of the chosen orientation
    engine::Ref<engine::Text> informationCommitText;

    std::string privacyPolicyURL, supportURL, newsletterURL;
    std::string learnMoreAboutTovikURL = CPWebServiceURLs::LearnMore;
    std::string rateUsUrl;

    void Initialize() override;
    CPModuleType ModuleType() const override { return CPModuleType::CPAboutUs; }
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

    CPAboutUsState State() const { return state; }
    int SessionCountForRateUs() const { return sessionCountForRateUs; }
    static std::string UpdateCommitID();

    void Update() override;

private:
    CPAboutUsState state = CPAboutUsState::Close;
    int sessionCountForRateUs = 0;
};

}  // namespace Tov::CrossPromotion
