#include "crosspromotion/aboutus/CPAboutUsManager.h"

#include "crosspromotion/core/CPHelper.h"
#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPUrlPolicy.h"
#include "crosspromotion/data/CPDataManager.h"
#include "crosspromotion/settings/CPSettingsManager.h"
#include "crosspromotion/settings/CPSettingsUIManager.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovBase.h"
#include "framework/parentslock/TovParentsLockManager.h"
#include "framework/settings/TovBaseVersionChecker.h"
#include "framework/settings/TovRateUs.h"

namespace Tov::CrossPromotion {

namespace {
void SetCameraDepth(float depth) {
    if (engine::Camera* camera = CPManager::GetCPCamera())
        camera->depth = depth;
}
}  // namespace

void CPAboutUsManager::Initialize() {
    sessionCountForRateUs = engine::PlayerPrefs::GetInt(LaunchCountKey, 0) + 1;
    engine::PlayerPrefs::SetInt(LaunchCountKey, sessionCountForRateUs);
    engine::PlayerPrefs::Save();
    canBeShow = true;
    state = CPAboutUsState::Close;
    RegisterCameraToCanvas();
    if (IsSettingPageOnly())
        return;
    if (engine::Text* t = informationCommitText.Get())
        t->SetText(UpdateCommitID());
    privacyPolicyURL = CPWebServiceURLs::PrivacyPolicy;
    supportURL = CPWebServiceURLs::Support;
    newsletterURL = CPWebServiceURLs::Newsletter;
}

std::string CPAboutUsManager::UpdateCommitID() {
    auto& data = Base::TovBase::Instance()->RuntimeCoreData();
    const auto& xp = data.crossPromotionInformationData;
    const auto& ads = data.advertisementInformationData;
    const auto& build = data.buildInformationData;
    return "[XP: " + (xp.enabled ? xp.version : std::string("Disabled")) + "] [A: " +
           (ads.enabled ? ads.version : std::string("---")) + "]\n[" + build.engineVerison + "_" + build.platform +
           "_" + build.bundleVersion + "]";
}

void CPAboutUsManager::RegisterForOnLoadedBackendImagesLoaded() {
    UnregisterForOnLoadedBackendImagesLoaded();
    CPDataManager::Instance()->OnAboutUsBackendImagesLoaded.Add(this, &CPAboutUsManager::FillVisualizersWithCPData);
}

void CPAboutUsManager::UnregisterForOnLoadedBackendImagesLoaded() {
    if (CPDataManager::IsPresent())
        CPDataManager::Instance()->OnAboutUsBackendImagesLoaded.Remove(this,
                                                                        &CPAboutUsManager::FillVisualizersWithCPData);
}

void CPAboutUsManager::FillVisualizersWithCPData() {
    if (IsSettingPageOnly())
        return;
    const CPData* data = CPDataManager::Data();
    if (!data || state == CPAboutUsState::Open)
        return;  // the panel never changes in front of the user; the next notification fills it
    if (CPDataManager::WasCPDataLanguageChanged())
        return;
    privacyPolicyURL = data->aboutUs.privacyPolicy.url;
    supportURL = data->aboutUs.support.url;
    newsletterURL = data->aboutUs.newsletterBlock.urlNewsletter;
    learnMoreAboutTovikURL = data->aboutUs.learnMoreAboutBlock.learnMoreAboutUsURL;
    rateUsUrl = data->aboutUs.rateUsBlock.urlRateUs;
}

void CPAboutUsManager::AboutUsButtonLogic() {
    const bool single = CPHelper::SingleInputCheck();
    if (state == CPAboutUsState::Open && Base::TovBase::IsOnScreen() && single) {
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
        state = CPAboutUsState::Close;
        OnCloseModule();
        return;
    }
    if (single && !Base::TovBase::IsOnScreen() && !engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        CPLoader::SetIsModuleOnScreen(ScreenSource(), true);
        engine::Ref<CPAboutUsManager> self(this);
        TovParentsLock::TovParentsLockManager::Show(
            [self](bool passed) {
                if (CPAboutUsManager* page = self.Get())
                    page->OnParentsLockFinished(passed);
            },
            false, true);
        Base::TovAnalytics::LogEventFlurry("Parents_Tap");
    }
}

void CPAboutUsManager::OnParentsLockFinished(bool passed) {
    if (!passed) {
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
        return;
    }
    state = CPAboutUsState::Open;
    OnOpenModule();
}

void CPAboutUsManager::ChangeModuleState(CPAboutUsState newState) {
    state = newState;
    if (newState == CPAboutUsState::Close)
        OnCloseModule();
    else
        OnOpenModule();
}

void CPAboutUsManager::OnOpenModule() {
    CPModule::OnOpenModule();
    SetCameraDepth(95);
    Base::TovAnalytics::LogEventFlurry("Parents_Enter");
    if (!IsSettingPageOnly()) {
        if (engine::GameObject* p = panel.Get())
            p->SetActive(true);
    } else if (CPHelper::SingleInputCheck()) {
        CPSettingsManager::ShowSettings();
    }
    if (sessionCountForRateUs == 5) {
        Base::TovRateUs::RequestNativeRateUsPopup();
        sessionCountForRateUs = 0;
    }
}

void CPAboutUsManager::OnCloseModule() {
    if (isOpen) {
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
        isOpen = false;
    }
    if (!Base::TovBase::IsOnScreen())
        SetCameraDepth(90);
    if (!IsSettingPageOnly()) {
        if (engine::GameObject* p = panel.Get())
            p->SetActive(false);
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
    }
}

void CPAboutUsManager::Update() {
    if (state == CPAboutUsState::Open && !CPSettingsUIManager::Visible() &&
        engine::Input::GetKeyDown(engine::KeyCode::Escape))
        AboutUsButtonLogic();
}

void CPAboutUsManager::OpenWebsitePrivacyPolicy() {
    if (!CPHelper::SingleInputCheck())
        return;
    CPUrlPolicy::Open(privacyPolicyURL);
    Base::TovAnalytics::LogEventFlurry("Parents_PrivacyPolicyTap");
}

void CPAboutUsManager::OpenWebsiteSupport() {
    if (!CPHelper::SingleInputCheck())
        return;
    CPUrlPolicy::Open(supportURL);
    Base::TovAnalytics::LogEventFlurry("Parents_SupportTap");
}

void CPAboutUsManager::OpenWebsiteNewsletter() {
    if (!CPHelper::SingleInputCheck())
        return;
    CPUrlPolicy::Open(newsletterURL);
    Base::TovAnalytics::LogEventFlurry("Parents_NewsletterTap");
}

void CPAboutUsManager::OpenWebsiteRateUs() {
    if (!CPHelper::SingleInputCheck())
        return;
    Base::TovRateUs::ShowRateUsOrRequestReviewPopup(rateUsUrl);
    Base::TovAnalytics::LogEventFlurry(TovBaseVersionChecker::IsEqualOrHigheriOSVersionThan("10.3") ? "Parents_RateUsTap_NativeIOS"
                                                                                 : "Parents_RateUsTap");
}

void CPAboutUsManager::OpenWebsiteLearnMoreAboutTovik() {
    if (!CPHelper::SingleInputCheck() || learnMoreAboutTovikURL.empty())
        return;
    CPUrlPolicy::Open(learnMoreAboutTovikURL);
    Base::TovAnalytics::LogEventFlurry("Parents_ExpandTextTap");
}

void CPAboutUsManager::OpenInfoButtonPanel() {
    if (!CPHelper::SingleInputCheck())
        return;
    Base::TovAnalytics::LogEventFlurry("Parents_GameInfoTap");
}

void CPAboutUsManager::OnSettingsButtonPressed() {
    if (!CPHelper::SingleInputCheck())
        return;
    CPSettingsManager::ShowSettings();
}

}  // namespace Tov::CrossPromotion
