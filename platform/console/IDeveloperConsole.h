#pragma once
// The on-screen log and command console of developer builds: only the calls the
// framework makes on it.
#include <functional>
#include <string>

namespace platform {

class IDeveloperConsole {
public:
    enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

    virtual ~IDeveloperConsole() = default;

    virtual void SetCorner(Corner corner) = 0;
    virtual void SetOpenButtonLabel(const std::string& label) = 0;
    virtual void SetOpenButtonVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsMaximized() const = 0;
    // Whether the console opens by itself, and whether exceptions or errors open it.
    virtual void SetAutoOpen(bool autoOpen, bool openOnException, bool openOnError) = 0;
    // Called after every change of visibility, with the new state; one handler at a time.
    virtual void SetVisibleStateChangedHandler(std::function<void(bool isVisible)> handler) = 0;
};

}  // namespace platform
