#pragma once
// In-process web view for headless runs and tests. Each Load() takes the next scripted
// outcome (succeed, fail with an error, or hang); a succeeding load completes on the next
// Pump() and then delivers the messages scripted for it as navigations. With no script a
// load succeeds.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/webview/WebView.h"

namespace platform {

struct FakeWebViewLoad {
    enum class Outcome { Succeed, Fail, Hang };
    Outcome outcome = Outcome::Succeed;
    std::string error;
    std::vector<std::string> navigations;  // delivered after the load, in order
    static FakeWebViewLoad Succeed(std::vector<std::string> navigations = {}) {
        return {Outcome::Succeed, "", std::move(navigations)};
    }
    static FakeWebViewLoad Fail(std::string error) { return {Outcome::Fail, std::move(error), {}}; }
    static FakeWebViewLoad Hang() { return {Outcome::Hang, "", {}}; }
};

// Shared between the factory and its views, so that tests can script and watch.
struct FakeWebViewScript {
    std::deque<FakeWebViewLoad> loads;
    int created = 0;
    int alive = 0;
    int loadsStarted = 0;
    std::string lastUrl;
    std::vector<std::string> trusted;
    bool shown = false;
};

class FakeWebView : public IWebView {
public:
    explicit FakeWebView(std::shared_ptr<FakeWebViewScript> script);
    ~FakeWebView() override;
    void SetUrl(const std::string& url) override { url_ = url; }
    void SetAutoShow(bool autoShow) override { autoShow_ = autoShow; }
    void SetShowSpinnerWhileLoading(bool) override {}
    void SetImmersiveMode(bool) override {}
    void SetBackButtonEnabled(bool) override {}
    void HideToolBar() override {}
    void Load() override;
    void Stop() override { pending_ = false; }
    void Show(bool, float) override;
    void Hide(bool, float) override;
    void CleanCache() override {}
    bool CanGoBack() const override { return history_ > 1; }
    void GoBack() override {
        if (history_ > 1)
            history_--;
    }
    void AddPermissionTrustDomain(const std::string& address) override { script_->trusted.push_back(address); }
    bool IsShown() const override { return shown_; }
    void Pump() override;
    // A navigation by the page: "uniwebview" addresses become messages, others are refused.
    void Navigate(const std::string& address);
    void PushHistory() { history_++; }

private:
    std::shared_ptr<FakeWebViewScript> script_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string url_;
    bool autoShow_ = false;
    bool shown_ = false;
    bool pending_ = false;
    FakeWebViewLoad current_;
    int history_ = 0;
};

class FakeWebViewFactory : public IWebViewFactory {
public:
    FakeWebViewFactory() : script_(std::make_shared<FakeWebViewScript>()) {}
    explicit FakeWebViewFactory(std::shared_ptr<FakeWebViewScript> script) : script_(std::move(script)) {}
    std::unique_ptr<IWebView> Create() override { return std::make_unique<FakeWebView>(script_); }
    const std::shared_ptr<FakeWebViewScript>& script() const { return script_; }

private:
    std::shared_ptr<FakeWebViewScript> script_;
};

}  // namespace platform
