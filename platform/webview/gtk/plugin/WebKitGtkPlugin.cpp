// The desktop web view as a module the game loads in window runs only: WebKit and GTK bring
// some 160 shared libraries whose symbol binding costs a tenth of a second, which headless
// runs and tests never pay. The game's own symbols come from the executable that loads it.
#include <memory>
#include <string>

#include "platform/webview/gtk/WebKitGtkViewFactory.h"

extern "C" __attribute__((visibility("default"))) platform::IWebViewFactory* busgame_webkit_create(
    std::string* error) {
    return platform::WebKitGtkViewFactory::Create(error).release();
}
