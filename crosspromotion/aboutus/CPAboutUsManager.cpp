/*
 * Runs the parents page: a tap on its button brings up the parental gate, and passing it opens the
 * panel or, in settings-only mode, the settings window. The methods share cpAboutUsState, which is
 * set before the open or close steps run; Update reads it for Escape, and a waiting fill holds
 * until it leaves Open. Data events start that fill, which hands the page data to the filler and
 * then replaces the links the tap handlers open. Initialize must come first, since it finds the
 * filler and the orientation controller and sets the starting links.
 */
#include "crosspromotion/aboutus/CPAboutUsManager.h"

#include "crosspromotion/aboutus/CPAboutUsDataManager.h"
#include "crosspromotion/core/CPHelper.h"
#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPOrientationController.h"
#include "crosspromotion/core/CPUrlPolicy.h"
#include "crosspromotion/data/CPDataManager.h"
#include "crosspromotion/settings/CPSettingsManager.h"
#include "crosspromotion/settings/CPSettingsUIManager.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovLogger.h"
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
    // Counts this launch before anything reads the number: with nothing stored the first run gives
    // 0 + 1 = 1, and a stored 4 gives 5, the value OnOpenModule compares with.
    sessionCountForRateUs = engine::PlayerPrefs::GetInt(GAME_LAUNCH_COUNT_KEY, 0) + 1;
    engine::PlayerPrefs::SetInt(GAME_LAUNCH_COUNT_KEY, sessionCountForRateUs);
    engine::PlayerPrefs::Save();
    // Stays null when the page's controller is of another type; SetActivePanel then does nothing.
    cpAboutUsOrientationController = dynamic_cast<CPAboutUsOrientationController*>(cpOrientationController.Get());
    canBeShow = true;
    cpAboutUsState = CPAboutUsState::Close;
    RegisterCameraToCanvas();
    // Settings-only mode has no panel to fill, so the filler lookup and the starting links are
    // skipped.
    if (IsSettingPageOnly())
        return;
    if (engine::Canvas* c = canvas.Get())
        cpAboutUsDataManager = c->gameObject()->GetComponent<CPAboutUsDataManager>();
    if (CPAboutUsDataManager* filler = cpAboutUsDataManager.Get())
        filler->UpdateCommitID();
    else
        TovLogger::LogError("CPAboutUsManager", "No CPAboutUsDataManager on the page's canvas; the panel is not filled");
    privacyPolicyURL = CPWebServiceURLs::PrivacyPolicyURL;
    supportURL = CPWebServiceURLs::SupportURL;
    newsletterURL = CPWebServiceURLs::NewsletterURL;
}

// Removes both handlers before adding them, so calling this twice still leaves one of each.
void CPAboutUsManager::RegisterForOnLoadedBackendImagesLoaded() {
    UnregisterForOnLoadedBackendImagesLoaded();
    CPDataManager* dm = CPDataManager::Instance();
    dm->OnAboutUsBackendImagesLoaded.Add(this, &CPAboutUsManager::FillVisualizersWithCPData);
    dm->OnBackendDataReceivedNotification.Add(this, &CPAboutUsManager::HideWarningIconOnVersionInfoPopup);
}

void CPAboutUsManager::UnregisterForOnLoadedBackendImagesLoaded() {
    if (!CPDataManager::IsPresent())
        return;
    CPDataManager* dm = CPDataManager::Instance();
    dm->OnAboutUsBackendImagesLoaded.Remove(this, &CPAboutUsManager::FillVisualizersWithCPData);
    dm->OnBackendDataReceivedNotification.Remove(this, &CPAboutUsManager::HideWarningIconOnVersionInfoPopup);
}

void CPAboutUsManager::HideWarningIconOnVersionInfoPopup() {
    if (CPAboutUsDataManager* filler = cpAboutUsDataManager.Get())
        filler->HideWarningIconOnVersionInfoPopup();
}

// A newer request replaces the one still waiting, so at most one fill is pending however many data
// events arrive.
void CPAboutUsManager::FillVisualizersWithCPData() {
    if (IsSettingPageOnly())
        return;
    // One waiting fill is enough: it reads the data as it is when the panel closes.
    if (fillRoutine)
        StopCoroutine(fillRoutine);
    fillRoutine = StartCoroutine(FillWhenClosed());
}

engine::Routine CPAboutUsManager::FillWhenClosed() {
    // The panel never changes in front of the user.
    while (cpAboutUsState == CPAboutUsState::Open)
        co_await engine::NextFrame{};
    // Nothing below waits again, so the handle is dropped here and the next request finds no
    // routine to stop.
    fillRoutine = {};
    // Read after the wait, not before it, so data that arrived while the panel was open is used.
    // Without data the texts and links stay as they are.
    const CPData* data = CPDataManager::Data();
    if (!data)
        co_return;
    if (CPAboutUsDataManager* filler = cpAboutUsDataManager.Get())
        filler->FillUIWithCPData(data->aboutUs);
    // Stored texts in another language keep the scene's texts, and the built-in links with them.
    if (CPDataManager::WasCPDataLanguageChanged())
        co_return;
    privacyPolicyURL = data->aboutUs.privacyPolicy.url;
    supportURL = data->aboutUs.support.url;
    newsletterURL = data->aboutUs.newsletterBlock.urlNewsletter;
    learnMoreAboutTovikURL = data->aboutUs.learnMoreAboutBlock.learnMoreAboutUsURL;
    rateUsUrl = data->aboutUs.rateUsBlock.urlRateUs;
}

void CPAboutUsManager::SetActivePanel(bool active) {
    if (CPAboutUsOrientationController* controller = cpAboutUsOrientationController.Get())
        controller->SetActiveAboutUsPanel(active);
}

// One button both ways: it closes an open page that is on screen, otherwise it starts the gate if
// nothing is on screen. With two or more touches down it does neither.
void CPAboutUsManager::AboutUsButtonLogic() {
    const bool single = CPHelper::SingleInputCheck();
    if (cpAboutUsState == CPAboutUsState::Open && Base::TovBase::IsOnScreen() && single) {
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
        cpAboutUsState = CPAboutUsState::Close;
        OnCloseModule();
        return;
    }
    // Update also comes here on Escape. If the state is Open but nothing is on screen, the close
    // branch is skipped, and without the key test Escape would bring up the gate.
    if (single && !Base::TovBase::IsOnScreen() && !engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        // Marked before the gate appears and kept while it is up; a failed gate or a later close
        // clears it.
        CPLoader::SetIsModuleOnScreen(ScreenSource(), true);
        // The gate answers later, when the page may be gone, so the callback holds a Ref and
        // checks it instead of capturing this.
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

// On failure the state is left alone, as it was never set to Open; only the on-screen mark made
// for the gate has to be taken back.
void CPAboutUsManager::OnParentsLockFinished(bool passed) {
    if (!passed) {
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
        return;
    }
    cpAboutUsState = CPAboutUsState::Open;
    OnOpenModule();
}

// Runs the same open or close steps as the button, but without its input checks, the gate or the
// on-screen mark on opening.
void CPAboutUsManager::ChangeModuleState(CPAboutUsState newState) {
    cpAboutUsState = newState;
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
        SetActivePanel(true);
    } else if (CPHelper::SingleInputCheck()) {
        CPSettingsManager::ShowSettings();
    }
    // Tests for equality, so only the fifth counted launch asks. Zeroing the member stops a second
    // request when the page is reopened in that session; the stored count stays 5, so the next
    // launch counts 6.
    if (sessionCountForRateUs == LAUNCHES_BEFORE_SHOW_RATE_US_REQUEST) {
        Base::TovRateUs::RequestNativeRateUsPopup();
        sessionCountForRateUs = 0;
    }
}

// The page's own mark is cleared before the depth test below, so that it does not count as a
// reason to keep the camera at 95.
void CPAboutUsManager::OnCloseModule() {
    if (isOpen) {
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
        isOpen = false;
    }
    // Goes back from 95 to 90 only when nothing else is on screen.
    if (!Base::TovBase::IsOnScreen())
        SetCameraDepth(90);
    if (!IsSettingPageOnly()) {
        SetActivePanel(false);
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
    }
}

// While the settings window is visible, Escape is left to it and the page beneath stays open.
void CPAboutUsManager::Update() {
    if (cpAboutUsState == CPAboutUsState::Open && !CPSettingsUIManager::Visible() &&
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
    // Taps on iOS 10.3 and later are logged under their own name, so the two kinds can be told
    // apart in the figures.
    Base::TovAnalytics::LogEventFlurry(TovBaseVersionChecker::IsEqualOrHigheriOSVersionThan("10.3") ? "Parents_RateUsTap_NativeIOS"
                                                                                 : "Parents_RateUsTap");
}

// An empty link ends the call before the event, so a tap that leads nowhere is not logged.
void CPAboutUsManager::OpenWebsiteLearnMoreAboutTovik() {
    if (!CPHelper::SingleInputCheck() || learnMoreAboutTovikURL.empty())
        return;
    CPUrlPolicy::Open(learnMoreAboutTovikURL);
    Base::TovAnalytics::LogEventFlurry("Parents_ExpandTextTap");
}

// Only logs the tap; showing the info panel is not done here.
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
