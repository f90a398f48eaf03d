/*
 * Replays scripted page loads in place of a browser. Load() picks an outcome and arms pending_,
 * and a later Pump() reports it through the callbacks. Counters and the shown flag live in the
 * shared script, so they can be read after the view is gone.
 */
#include "platform/webview/FakeWebView.h"

namespace platform {

FakeWebView::FakeWebView(std::shared_ptr<FakeWebViewScript> script) : script_(std::move(script)) {
    script_->created++;
    script_->alive++;
}

FakeWebView::~FakeWebView() {
    *alive_ = false;
    script_->alive--;
    if (shown_)
        script_->shown = false;
}

void FakeWebView::Load() {
    script_->loadsStarted++;
    script_->lastUrl = url_;
    if (script_->loads.empty()) {
        current_ = FakeWebViewLoad::Succeed();
    } else {
        current_ = script_->loads.front();
        script_->loads.pop_front();
    }
    pending_ = current_.outcome != FakeWebViewLoad::Outcome::Hang;
}

void FakeWebView::Show(bool, float) {
    shown_ = true;
    script_->shown = true;
}

void FakeWebView::Hide(bool, float) {
    shown_ = false;
    script_->shown = false;
}

void FakeWebView::Navigate(const std::string& address) {
    WebViewMessage message;
    if (WebViewMessageParser::Parse(address, message)) {
        if (onMessageReceived)
            onMessageReceived(message);
    }
    // Any other navigation is refused: the view never follows links by itself.
}

void FakeWebView::Pump() {
    if (!pending_)
        return;
    // Cleared before the callbacks, so a Load() made inside one stays armed for the next Pump().
    pending_ = false;
    // A callback may destroy this view. The shared flag, the copied load and the copied callback
    // outlive it, and the loop checks the flag before it touches a member again.
    std::shared_ptr<bool> alive = alive_;
    const FakeWebViewLoad load = current_;
    if (load.outcome == FakeWebViewLoad::Outcome::Fail) {
        if (auto cb = onLoadComplete)
            cb(false, load.error);
        return;
    }
    history_ = 1;
    if (autoShow_)
        Show(false, 0);
    if (auto cb = onLoadComplete)
        cb(true, "");
    for (const std::string& address : load.navigations) {
        if (!*alive)
            return;
        Navigate(address);
    }
}

}  // namespace platform
