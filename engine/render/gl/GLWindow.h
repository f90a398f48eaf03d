#pragma once
// An SDL window with an OpenGL 3.3 core context (through libepoxy). Hidden windows
// serve headless screenshots: with SDL_VIDEODRIVER=offscreen no display is needed.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GLWindow {
public:
    struct Options {
        std::string title = "busgame";
        int width = 1024;
        int height = 768;
        bool visible = true;
        bool resizable = true;
    };
    // Initialises SDL video if needed. Null and *error on failure.
    static std::unique_ptr<GLWindow> Create(const Options& options, std::string* error);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    SDL_Window* window() const { return window_; }
    void MakeCurrent();
    void SwapBuffers();
    // Drawable size in pixels (may differ from the window size on high-dpi displays).
    void DrawableSize(int* width, int* height) const;
    // Bumped for every context created in this process: GL names cached on assets
    // belong to one context and are recreated in a later one.
    static uint64_t contextGeneration();

private:
    GLWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
};

}  // namespace engine
