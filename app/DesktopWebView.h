#pragma once
// Names the desktop web view for window runs: the WebKitGTK module beside the executable,
// loaded on the first request.
#include <string>

namespace app {
void RegisterDesktopWebView();
// Keeps the code only the view module calls in the executable (not called).
bool KeepDesktopViewDecisionsLinked(const std::string& address);
}
