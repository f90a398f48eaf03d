#pragma once
// Where the game window lies on the screen, for web views in windows of their own. Apart
// from App.cpp because SDL's window-manager header brings Xlib's macros with it.
#include "platform/webview/WebView.h"

struct SDL_Window;

namespace app {

platform::WebViewHostFrame WebViewHostFrameOf(SDL_Window* window);

}  // namespace app
