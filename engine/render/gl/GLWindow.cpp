/*
 * Opens an SDL window with its GL context and numbers the contexts, so that GL names cached
 * elsewhere can be told from those of a dead one. Create builds into a GLWindow from the start, so
 * an early return lets the destructor undo just what was reached. The live number is 0 until a
 * context passes the version check and again after its deletion.
 */
#include "engine/render/gl/GLWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace engine {
namespace {
uint64_t gGeneration = 0;
uint64_t gLiveGeneration = 0;  // 0 while no context lives
}  // namespace

uint64_t GLWindow::contextGeneration() {
    return gLiveGeneration;
}

std::unique_ptr<GLWindow> GLWindow::Create(const Options& options, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<GLWindow> w(new GLWindow());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail("SDL video init failed");
        w->ownsVideo_ = true;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_)
        return fail("SDL_CreateWindow failed");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_)
        return fail("SDL_GL_CreateContext failed");
    // SDL_GL_CreateContext leaves the new context current, which epoxy needs for this query; it
    // reports 3.3 as 33.
    if (epoxy_gl_version() < 33) {
        if (error)
            *error = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
        return nullptr;
    }
    // Frames are paced by the app to the target frame rate; vsync would fight it (and
    // blocks under Xvfb).
    SDL_GL_SetSwapInterval(0);
    // The counter never goes back: after context 1 is deleted the next is 2, so records stamped 1
    // don't match it.
    gLiveGeneration = ++gGeneration;
    return w;
}

GLWindow::~GLWindow() {
    // Teardown runs in reverse order of creation, and video is shut down just if this window
    // started it.
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        gLiveGeneration = 0;
    }
    if (window_)
        SDL_DestroyWindow(window_);
    if (ownsVideo_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GLWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void GLWindow::DrawableSize(int* width, int* height) const {
    SDL_GL_GetDrawableSize(window_, width, height);
}

}  // namespace engine
