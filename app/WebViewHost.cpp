/*
 * Reads a window's position, size and, under X11, its native window id from SDL.
 */
#include "app/WebViewHost.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace app {

platform::WebViewHostFrame WebViewHostFrameOf(SDL_Window* window) {
    platform::WebViewHostFrame f;
    SDL_GetWindowPosition(window, &f.x, &f.y);
    SDL_GetWindowSize(window, &f.width, &f.height);
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        f.x11Window = info.info.x11.window;
    return f;
}

}  // namespace app
