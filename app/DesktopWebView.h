#pragma once
// Names the desktop web view for window runs: the WebKitGTK module beside the executable,
// loaded on the first request.

namespace app {
void RegisterDesktopWebView();
}
