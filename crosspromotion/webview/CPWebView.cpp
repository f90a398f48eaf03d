/*
 * Loads a page in a platform web view and brings it up once it is both ready and asked for.
 * OnButtonClicked records the request and calls ShowWebView, which shows a loaded page at once or
 * puts up the shared overlay and starts LoadWebsite. The view's callbacks lead through
 * OnLoadComplete and OnMessageReceived to ShowWhenReady, while WaitoutTimer replaces a view that
 * does not answer in time. A null webViewObject means there is no view, and the methods test it
 * because closing, failure and time-out all destroy the view.
 */
#include "crosspromotion/webview/CPWebView.h"

#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/webview/CPWebViewLoadingOverlay.h"
#include "engine/core/GameObject.h"
#include "framework/core/TovLogger.h"
#include "framework/language/TovBaseLanguageManager.h"
#include "framework/parentslock/TovParentsLockManager.h"
#include "framework/settings/TovGameSettingsController.h"

namespace Tov::CrossPromotion {

namespace {
constexpr const char* kTag = "CPWebView";
constexpr const char* kScreenSource = "webview";
using Base::GameSettings::TovGameSettingsController;

std::string Localized(const char* text) {
    return Base::Language::TovBaseLanguageManager::Instance()->GetModuleLocalizedText(CPLoader::ModuleKey, text,
                                                                                      false);
}
}  // namespace

void CPWebView::ShowWebView() {
    // DestroyView leaves websiteIsLoaded set, so the flag alone does not prove there is a page to
    // show.
    if (webViewObject && websiteIsLoaded) {
        webViewRunning = true;
        onClickOpenRequested = false;
        webViewObject->Show(false, 0.4f);
    } else {
        if (CPWebViewLoadingOverlay* overlay = CPWebViewLoadingOverlay::GetInstance())
            overlay->ShowLoading();
        if (!urlAddress.empty())
            LoadWebsite(false);
    }
    TovGameSettingsController::MuteAll(false);
}

// Keeps to one view at a time: a call while a view exists returns at once, so a click during a
// load does not start a second one. The callbacks hold a Ref to this component and do nothing with
// it once it is gone.
void CPWebView::LoadWebsite(bool autoShow) {
    if (webViewObject)
        return;
    if (!engine::GameObject::Find(WebViewObjectName))
        engine::GameObject::Create(WebViewObjectName);
    webViewObject = platform::WebViewService::Create();
    platform::IWebView* view = webViewObject.get();
    engine::Ref<CPWebView> self(this);
    view->onLoadComplete = [self](bool success, const std::string& error) {
        if (CPWebView* w = self.Get())
            w->OnLoadComplete(success, error);
    };
    view->SetAutoShow(autoShow);
    view->SetShowSpinnerWhileLoading(false);
    view->onMessageReceived = [self, view](const platform::WebViewMessage& message) {
        if (CPWebView* w = self.Get())
            w->OnMessageReceived(view, message);
    };
    view->SetImmersiveMode(true);
    view->SetBackButtonEnabled(true);
    // Answering false leaves the closing to OnReturnButtonPressed, which may only step back one
    // page.
    view->onShouldClose = [self, view] {
        if (CPWebView* w = self.Get())
            w->OnReturnButtonPressed(view);
        return false;
    };
    view->onInsets = [self](platform::WebViewOrientation o) {
        CPWebView* w = self.Get();
        if (!w)
            return platform::WebViewEdgeInsets{};
        return o == platform::WebViewOrientation::Portrait ? w->SetWebViewEdgeInsetsPortrait()
                                                           : w->SetWebViewEdgeInsetsLandScape();
    };
    view->HideToolBar();
    view->SetUrl(urlAddress);
    view->Load();
    timer = StartCoroutine(WaitoutTimer());
}

// Ten waits of 10.0 / 10 = 1 second make up the time-out. With maxLoadAttempts at 2 and
// loadAttempts at 0, the first two time-outs each start a reload and the third gives up, so three
// loads take about 30 seconds.
engine::Routine CPWebView::WaitoutTimer() {
    for (int i = 0; i < 10; ++i)
        co_await engine::RealSeconds{LoadTimeoutSeconds / 10.0f};
    if (!webViewObject)
        co_return;
    TovLogger::Log(kTag, " Website loading timeout after 10 seconds.");
    webViewObject->Stop();
    // The old view has to go first, because LoadWebsite returns early while one exists. The reload
    // starts its own WaitoutTimer, so this one ends after it.
    DestroyView();
    if (engine::GameObject* go = engine::GameObject::Find(WebViewObjectName))
        engine::Destroy(go);
    if (loadAttempts < maxLoadAttempts) {
        loadAttempts++;
        LoadWebsite(false);
        TovLogger::Log(kTag, " Website reload attempt: " + std::to_string(loadAttempts));
        co_return;
    }
    loadAttempts = 0;
    TovLogger::Log(kTag, " CrossPromotion: WebView wasn't able to load correctly after 3 attempts");
    CPWebViewLoadingOverlay* overlay = CPWebViewLoadingOverlay::Existing();
    if (onClickOpenRequested && overlay && overlay->IsVisible()) {
        onClickOpenRequested = false;
        ShowConnectionMessage();
    }
}

void CPWebView::ShowConnectionMessage() {
    if (CPWebViewLoadingOverlay* overlay = CPWebViewLoadingOverlay::GetInstance())
        overlay->ShowMessage(
            Localized("We had an issue connecting to the internet, please check your connection and try again."),
            Localized("OK"));
}

void CPWebView::DestroyView() {
    if (!webViewObject)
        return;
    // The view may be calling us: let it finish its call before it goes.
    std::unique_ptr<platform::IWebView> view = std::move(webViewObject);
    view->onLoadComplete = nullptr;
    view->onMessageReceived = nullptr;
    view->onShouldClose = nullptr;
    view->onInsets = nullptr;
    view.reset();
}

// Reached from both the load result and the page's own ready message. HideLoading makes IsVisible
// false, so the second signal does not show the page again; a page loaded without a request stays
// hidden.
void CPWebView::ShowWhenReady() {
    if (!webViewObject)
        return;
    webViewObject->AddPermissionTrustDomain(urlAddress);
    CPWebViewLoadingOverlay* overlay = CPWebViewLoadingOverlay::Existing();
    if (overlay && overlay->IsVisible() && onClickOpenRequested) {
        webViewObject->Show(false, 0.4f);
        webViewRunning = true;
        overlay->HideLoading();
        // Shown: a late time-out must not take the page away from the user.
        StopCoroutine(timer);
    }
}

void CPWebView::OnLoadComplete(bool success, const std::string& error) {
    StopCoroutine(timer);
    if (!success) {
        TovLogger::Log(kTag, " Something wrong in webview " + urlAddress + " loading: " + error + ". ");
        // Has to be tested before onClickOpenRequested is cleared below. A reported failure is not
        // retried here; only a time-out reloads.
        if (onClickOpenRequested)
            ShowConnectionMessage();
        if (webViewObject) {
            onClickOpenRequested = false;
            webViewObject->Stop();
            DestroyView();
        }
        return;
    }
    websiteIsLoaded = true;
    ShowWhenReady();
}

void CPWebView::OnMessageReceived(platform::IWebView* webView, const platform::WebViewMessage& message) {
    if (message.rawMessage == "uniwebview://home")
        OnReturnButtonPressed(webView);
    else if (message.rawMessage == "uniwebview://onWebViewReadyToDisplay")
        ShowWhenReady();
}

// The pointer is only compared, so a call from a view that has been replaced is ignored. With page
// B opened from page A, the first press returns to A and the second closes the view, raising
// OnWebViewClose once it is gone.
void CPWebView::OnReturnButtonPressed(platform::IWebView* webView) {
    if (TovParentsLock::TovParentsLockManager::IsActiveAndVisible() || webView != webViewObject.get() ||
        !webViewRunning)
        return;
    if (webViewObject->CanGoBack()) {
        webViewObject->GoBack();
        return;
    }
    webViewObject->CleanCache();
    OnWebViewCloseRequested();
    OnWebViewClose.Raise();
}

void CPWebView::OnWebViewCloseRequested() {
    TovGameSettingsController::UnMuteAll(false);
    if (CPWebViewLoadingOverlay* overlay = CPWebViewLoadingOverlay::Existing())
        overlay->CloseLoadingOverlay(false);
    if (webViewObject) {
        webViewObject->onInsets = nullptr;
        webViewObject->Hide(false, 0.4f);
        // A WaitoutTimer left running could time out the view of a later load.
        StopAllCoroutines();
        webViewObject->CleanCache();
        DestroyView();
    }
    webViewRunning = false;
    CPLoader::SetIsModuleOnScreen(kScreenSource, false);
}

// Keeps the view and its page, so the next ShowWebView needs no load; OnWebViewCloseRequested
// destroys the view instead.
void CPWebView::HideWebView() {
    if (webViewObject && websiteIsLoaded) {
        webViewRunning = false;
        onClickOpenRequested = true;
        webViewObject->Hide(false, 0.4f);
    }
}

void CPWebView::OnButtonClicked() {
    CPLoader::SetIsModuleOnScreen(kScreenSource, true);
    // Set before ShowWebView, which clears it when the page is shown at once and otherwise leaves
    // it for ShowWhenReady.
    onClickOpenRequested = true;
    ShowWebView();
}

void CPWebView::Update() {
    if (webViewObject)
        webViewObject->Pump();
}

void CPWebView::OnApplicationPause(bool paused) {
    if (paused) {
        if (webViewRunning && webViewObject) {
            // webViewRunning stays true during the pause. This second flag marks a view hidden by
            // the pause itself, so resuming does not bring up one that was already hidden.
            webViewWasRunning = true;
            webViewObject->Hide(false, 0.4f);
        }
    } else if (webViewWasRunning) {
        webViewWasRunning = false;
        if (webViewObject)
            webViewObject->Show(false, 0.4f);
    }
}

void CPWebView::OnDestroy() {
    DestroyView();
    CPLoader::SetIsModuleOnScreen(kScreenSource, false);
}

}  // namespace Tov::CrossPromotion
