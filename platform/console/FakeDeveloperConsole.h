/*
 * Keeps each console setting in a field, so a test can read back what the framework asked for
 * through the getters. Visibility is the one state with a side effect: SetVisible stores a changed
 * value and then tells the installed handler, while a call that repeats the current value does
 * nothing.
 */
#pragma once
// In-memory console: the desktop stand-in and the tests' fake. It draws nothing; tests
// play the user with UserSetVisible / UserSetMaximized.
#include <functional>
#include <string>

#include "platform/console/IDeveloperConsole.h"

namespace platform {

class FakeDeveloperConsole : public IDeveloperConsole {
public:
    void SetCorner(Corner corner) override { corner_ = corner; }
    void SetOpenButtonLabel(const std::string& label) override { openButtonLabel_ = label; }
    void SetOpenButtonVisible(bool visible) override { openButtonVisible_ = visible; }
    bool IsVisible() const override { return visible_; }
    void SetVisible(bool visible) override;
    bool IsMaximized() const override { return maximized_; }
    void SetAutoOpen(bool autoOpen, bool openOnException, bool openOnError) override;
    void SetVisibleStateChangedHandler(std::function<void(bool)> handler) override;

    // Goes through SetVisible, so the handler hears the user's toggle just as it hears the
    // framework's.
    void UserSetVisible(bool visible) { SetVisible(visible); }
    // The interface can read this state but not set it; no handler runs for it.
    void UserSetMaximized(bool maximized) { maximized_ = maximized; }

    Corner corner() const { return corner_; }
    const std::string& openButtonLabel() const { return openButtonLabel_; }
    bool openButtonVisible() const { return openButtonVisible_; }
    bool autoOpen() const { return autoOpen_; }
    bool openOnException() const { return openOnException_; }
    bool openOnError() const { return openOnError_; }
    bool hasHandler() const { return static_cast<bool>(handler_); }

private:
    Corner corner_ = Corner::TopLeft;
    std::string openButtonLabel_;
    bool openButtonVisible_ = false;
    bool visible_ = false;
    bool maximized_ = false;
    bool autoOpen_ = false;
    // Both start true and hold until SetAutoOpen overwrites the three flags together.
    bool openOnException_ = true;
    bool openOnError_ = true;
    std::function<void(bool)> handler_;
};

}  // namespace platform
