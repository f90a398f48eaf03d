/*
 * Holds the life cycle that the teaser pages share. InitializeCommon subscribes to settings
 * changes and to the close events of the web view and the loading overlay; those events and the
 * Escape key all lead to OnCloseModule. Opening reports the page to CPLoader under ScreenSource()
 * and sets the shared camera's depth to 95, and closing withdraws the report and sets it to 90.
 * OnDestroy takes back the subscriptions.
 */
#include "crosspromotion/pages/CPTeaserPage.h"

#include "crosspromotion/core/CPHelper.h"
#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/webview/CPWebView.h"
#include "crosspromotion/webview/CPWebViewLoadingOverlay.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovBase.h"
#include "framework/parentslock/TovParentsLockManager.h"
#include "framework/settings/TovGameSettingsController.h"

namespace Tov::CrossPromotion {

namespace {
void SetCameraDepth(float depth) {
    if (engine::Camera* camera = CPManager::GetCPCamera())
        camera->depth = depth;
}
}  // namespace

void CPTeaserPage::InitializeCommon() {
    auto& settings = Base::GameSettings::TovGameSettingsController::OnSettingsDataChangedWithType;
    // Removing before adding leaves one subscription if the page is initialized again; the same
    // pattern is used for the two close events below.
    settings.Remove(this, &CPTeaserPage::OnSettingsDataChanged);
    settings.Add(this, &CPTeaserPage::OnSettingsDataChanged);
    CheckIfModuleCanBeShow();
    RegisterCameraToCanvas();
    if (CPWebView* view = WebView()) {
        view->OnWebViewClose.Remove(this, &CPTeaserPage::OnWebViewClose);
        view->OnWebViewClose.Add(this, &CPTeaserPage::OnWebViewClose);
    }
    if (CPWebViewLoadingOverlay* overlay = CPWebViewLoadingOverlay::GetInstance()) {
        overlay->OnCloseLoadingOverlay.Remove(this, &CPTeaserPage::OnCloseLoadingOverlay);
        overlay->OnCloseLoadingOverlay.Add(this, &CPTeaserPage::OnCloseLoadingOverlay);
    }
}

void CPTeaserPage::OpenPage(const char* analyticsEvent) {
    CPModule::OnOpenModule();
    SetCameraDepth(95);
    CPLoader::SetIsModuleOnScreen(ScreenSource(), true);
    if (CPWebView* view = WebView())
        view->OnButtonClicked();
    Base::TovAnalytics::LogEventFlurry(analyticsEvent);
}

void CPTeaserPage::OnCloseModule() {
    // The page stays open while the parents lock is up, because the lock's callback will show the
    // web view again.
    if (isOpen && !TovParentsLock::TovParentsLockManager::IsActiveAndVisible()) {
        if (CPWebView* view = WebView())
            view->OnWebViewCloseRequested();
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
        isOpen = false;
    }
    SetCameraDepth(90);
}

void CPTeaserPage::OnWebViewClose() {
    OnCloseModule();
}

void CPTeaserPage::OnCloseLoadingOverlay() {
    OnCloseModule();
}

// The type is ignored: a change to any setting makes the page check again whether it may be shown.
void CPTeaserPage::OnSettingsDataChanged(Base::GameSettings::TovGameSettingsModuleType) {
    CheckIfModuleCanBeShow();
}

void CPTeaserPage::Update() {
    if (isOpen && !TovParentsLock::TovParentsLockManager::IsActiveAndVisible() &&
        engine::Input::GetKeyDown(engine::KeyCode::Escape))
        OnCloseModule();
}

void CPTeaserPage::OnDestroy() {
    CPModule::OnDestroy();
    Base::GameSettings::TovGameSettingsController::OnSettingsDataChangedWithType.Remove(
        this, &CPTeaserPage::OnSettingsDataChanged);
    if (CPWebView* view = WebView())
        view->OnWebViewClose.Remove(this, &CPTeaserPage::OnWebViewClose);
    if (CPWebViewLoadingOverlay* overlay = CPWebViewLoadingOverlay::Existing())
        overlay->OnCloseLoadingOverlay.Remove(this, &CPTeaserPage::OnCloseLoadingOverlay);
    // Withdrawn here too, since a page destroyed while open never went through its close step and
    // would still count as on screen.
    CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
}

}  // namespace Tov::CrossPromotion
