/*
 * Feeds hand-built SDL events to an SDLInputSource and reads the outcome through the static Input
 * calls. For keys, buttons and motion the order is fixed: hand the events to Handle, step the
 * world once with Frame, then query Input. Window changes take another path: they are polled from
 * the source itself with the Take calls, which forget a change once they have reported it. The
 * conversions of key codes and window points are static and need neither events nor a frame.
 */
#include "engine/input/sdl/SDLInputSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

SDL_Event MouseButton(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    // Mouse id 0 stands for a real mouse; SDL gives the mouse events it makes up from touches the
    // id SDL_TOUCH_MOUSEID instead.
    e.button.which = 0;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}

class SDLInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<World>();
        // A 100 x 50 window showing a 200 x 100 pixel screen.
        source_.SetSizes(100, 50, 200, 100);
    }
    void Frame() { world_->Step(1.0f / 60.0f); }

    std::unique_ptr<World> world_;
    SDLInputSource source_;
};

TEST_F(SDLInputSourceTest, KeysMapToEngineKeys) {
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_q, KeyCode::Q},
        {SDLK_w, KeyCode::W},
        {SDLK_a, KeyCode::A},
        {SDLK_s, KeyCode::S},
        {SDLK_d, KeyCode::D},
        {SDLK_k, KeyCode::K},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_1, KeyCode::Alpha1},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_F5, KeyCode::F5},
        {SDLK_KP_3, KeyCode::Keypad3},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_UNKNOWN, KeyCode::None},
    };
    // The SDL code is printed with a failure, because the loop alone would not show which row was
    // wrong.
    for (auto [sdl, key] : cases) EXPECT_EQ(SDLInputSource::KeyFromSDL(sdl), key) << sdl;
}

TEST_F(SDLInputSourceTest, WindowPointsBecomeScreenPixelsFromTheBottom) {
    EXPECT_EQ(SDLInputSource::ToScreen(0, 0, 100, 50, 200, 100), Vector2(0, 100));
    EXPECT_EQ(SDLInputSource::ToScreen(50, 50, 100, 50, 200, 100), Vector2(100, 0));
    // SDL counts y down from the top and the screen counts it up from the bottom. The scale is 2
    // on both axes, so (25, 10) becomes x = 25 * 2 = 50 and y = 100 - 10 * 2 = 80.
    EXPECT_EQ(SDLInputSource::ToScreen(25, 10, 100, 50, 200, 100), Vector2(50, 80));
}

TEST_F(SDLInputSourceTest, LeftButtonIsTheMouseOnADesktop) {
    // The platform is set by a static call, outside both the world and the source, so each of the
    // two tests whose result depends on it sets it first.
    Application::SetPlatform(Application::Platform::Desktop);
    source_.Handle(MouseButton(true, SDL_BUTTON_LEFT, 25, 10));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 80, 0));
    EXPECT_EQ(Input::touchCount(), 0);
}

// Follows two fingers through their whole life: the left button is finger 0 and the right button
// is finger 1, each going from Began to Ended on its own.
TEST_F(SDLInputSourceTest, OnATouchPlatformButtonsAreFingersWithPhases) {
    Application::SetPlatform(Application::Platform::Android);
    source_.Handle(MouseButton(true, SDL_BUTTON_LEFT, 25, 10));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // Motion while the left button is held moves finger 0 to x = 30 * 2 = 60; y stays at 80.
    source_.Handle(MouseMotion(30, 10));
    source_.Handle(MouseButton(true, SDL_BUTTON_RIGHT, 30, 10));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 80));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    // A frame without new events turns Moved into Stationary, so a phase describes one frame only.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    source_.Handle(MouseButton(false, SDL_BUTTON_RIGHT, 30, 10));
    source_.Handle(MouseButton(false, SDL_BUTTON_LEFT, 30, 10));
    Frame();
    // Lifted fingers still count for the frame that reports Ended, or a game could never see that
    // phase. They are gone one frame later.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SDLInputSourceTest, ArrowKeysTiltTheAccelerometer) {
    source_.Handle(Key(true, SDLK_LEFT));
    Frame();
    // A held arrow adds half a unit of tilt to the resting value (0, 0, -1), and the key still
    // arrives as an ordinary key as well.
    EXPECT_EQ(Input::acceleration(), Vector3(-0.5f, 0, -1));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    source_.Handle(Key(true, SDLK_UP));
    // Both changes fall into one frame: the release takes x back to 0 while the new press sets y
    // to 0.5.
    source_.Handle(Key(false, SDLK_LEFT));
    Frame();
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0.5f, -1));
}

TEST_F(SDLInputSourceTest, CloseButtonAsksToQuitAndPressesEscape) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(source_.Handle(quit));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // No key-up event is sent for this Escape: the source releases it by itself one frame after
    // the press.
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(SDLInputSourceTest, ResizeIsReportedOnce) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 640;
    e.window.data2 = 360;
    source_.Handle(e);
    int w = 0, h = 0;
    ASSERT_TRUE(source_.TakeResize(&w, &h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    EXPECT_FALSE(source_.TakeResize(&w, &h));
}

TEST_F(SDLInputSourceTest, MinimisingPausesAndFocusChangesAreReported) {
    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        source_.Handle(e);
    };
    // For pause and focus, 1 means entered, 0 means left and -1 means nothing to report.
    struct Case {
        const char* name;
        std::vector<Uint8> events;
        int pause;
        int focus;
    };
    // The rows share one source, so their order matters. "hidden" must start from the running
    // state, and "maximised from the task bar" gives 0 only because "hidden" has left the game
    // paused. Minimising and restoring before anyone asks cancel out to -1.
    const Case cases[] = {
        {"minimise", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}, 1, 0},
        {"restore", {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, 0, 1},
        {"shown while running", {SDL_WINDOWEVENT_SHOWN}, -1, -1},
        {"focus loss only", {SDL_WINDOWEVENT_FOCUS_LOST}, -1, 0},
        {"minimise and restore at once", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, -1, -1},
        {"hidden", {SDL_WINDOWEVENT_HIDDEN}, 1, -1},
        {"maximised from the task bar", {SDL_WINDOWEVENT_MAXIMIZED}, 0, -1},
    };
    for (const Case& c : cases) {
        for (Uint8 e : c.events) window(e);
        EXPECT_EQ(source_.TakePauseChange(), c.pause) << c.name;
        EXPECT_EQ(source_.TakeFocusChange(), c.focus) << c.name;
        EXPECT_EQ(source_.TakePauseChange(), -1) << c.name << ": reported once";
    }
}

}  // namespace
}  // namespace engine
