#pragma once
// Wraps the platform web view for the news and promo pages: loads the page behind the
// loading overlay, retries a load that hangs, shows the page when it is ready, passes the
// page's messages on, handles back, and mutes the game while a page is up.
#include <memory>
#include <string>

#include "crosspromotion/core/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "platform/webview/WebView.h"

namespace Tov::CrossPromotion {

class CPWebView : public engine::Behaviour, public IInitializable {
public:
    static constexpr const char* WebViewObjectName = "WebView";
    static constexpr float LoadTimeoutSeconds = 10.0f;

    engine::Event<> OnWebViewClose;
    int maxLoadAttempts = 2;

    void Initialize() override = 0;
    virtual std::string SetURLAdresssforWebView() = 0;
    virtual void HideWebView();
    virtual void ShowWebView();
    virtual void OnMessageReceived(platform::IWebView* webView, const platform::WebViewMessage& message);
    virtual platform::WebViewEdgeInsets SetWebViewEdgeInsetsLandScape() { return {}; }
    virtual platform::WebViewEdgeInsets SetWebViewEdgeInsetsPortrait() { return {}; }

    void OnWebViewCloseRequested();
    void OnButtonClicked();
    void OnReturnButtonPressed(platform::IWebView* webView);
    void LoadWebsite(bool autoShow);

    bool WebViewRunning() const { return webViewRunning; }
    bool WebsiteIsLoaded() const { return websiteIsLoaded; }
    bool OnClickOpenRequested() const { return onClickOpenRequested; }
    int LoadAttempts() const { return loadAttempts; }
    platform::IWebView* View() const { return webViewObject.get(); }
    const std::string& UrlAddress() const { return urlAddress; }

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

protected:
    std::string urlAddress;
    void SetOnClickOpenRequested(bool value) { onClickOpenRequested = value; }

private:
    engine::Routine WaitoutTimer();
    void OnLoadComplete(bool success, const std::string& error);
    void ShowWhenReady();
    void DestroyView();
    void ShowConnectionMessage();

    bool webViewRunning = false;
    bool websiteIsLoaded = false;
    bool onClickOpenRequested = false;
    bool webViewWasRunning = false;
    int loadAttempts = 0;
    std::unique_ptr<platform::IWebView> webViewObject;
    engine::RoutineHandle timer;
};

}  // namespace Tov::CrossPromotion
