#include "platform/console/FakeDeveloperConsole.h"

#include <utility>

namespace platform {

void FakeDeveloperConsole::SetVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (handler_) {
        // A copy: the handler may replace itself or destroy the console's owner state.
        auto handler = handler_;
        handler(visible);
    }
}

void FakeDeveloperConsole::SetAutoOpen(bool autoOpen, bool openOnException, bool openOnError) {
    autoOpen_ = autoOpen;
    openOnException_ = openOnException;
    openOnError_ = openOnError;
}

void FakeDeveloperConsole::SetVisibleStateChangedHandler(std::function<void(bool)> handler) {
    handler_ = std::move(handler);
}

}  // namespace platform
