/*
 * Turns SDL events into InputInjector calls, one event at a time, and holds window changes until
 * the main loop asks for them. Pointer positions are scaled and flipped with the sizes from
 * SetSizes, which start at 1 by 1, so it has to be called before positions mean anything. Resize,
 * focus and pause changes are stored by Handle, and each is cleared by the Take method that
 * returns it. The held arrows and the right button's finger are remembered between events, and
 * losing focus resets them together with the fed input.
 */
#include "engine/input/sdl/SDLInputSource.h"

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"

namespace engine {
namespace {
// The second simulated finger, from the right button.
constexpr int kRightButtonFinger = 1;
}  // namespace

// Sizes of zero or less become 1, so the scale is never a division by zero.
void SDLInputSource::SetSizes(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
    windowWidth_ = windowWidth > 0 ? windowWidth : 1;
    windowHeight_ = windowHeight > 0 ? windowHeight : 1;
    screenWidth_ = screenWidth > 0 ? screenWidth : 1;
    screenHeight_ = screenHeight > 0 ? screenHeight : 1;
}

// Scales each axis on its own, then flips y because SDL counts down from the top. With an 800x600
// window and a 1600x1200 screen, the point (100, 50) gives (200, 1200 - 100) = (200, 1100). The
// top edge, y = 0, maps to 1200, the full screen height.
Vector2 SDLInputSource::ToScreen(float x, float y, int windowWidth, int windowHeight, int screenWidth,
                                 int screenHeight) {
    const float sx = static_cast<float>(screenWidth) / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
    const float sy =
        static_cast<float>(screenHeight) / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    return {x * sx, static_cast<float>(screenHeight) - y * sy};
}

Vector2 SDLInputSource::Screen(float x, float y) const {
    return ToScreen(x, y, windowWidth_, windowHeight_, screenWidth_, screenHeight_);
}

// The arrows add up, so opposite ones cancel: left and right together stay at x = 0, while left
// and up give (-0.5, 0.5, -1). The result is not normalised, so a tilted vector is longer than 1.
Vector3 SDLInputSource::TiltFor(bool left, bool right, bool up, bool down) {
    Vector3 a(0, 0, -1);
    if (left)
        a.x -= 0.5f;
    if (right)
        a.x += 0.5f;
    if (up)
        a.y += 0.5f;
    if (down)
        a.y -= 0.5f;
    return a;
}

// Computes the vector afresh from all four flags, so releasing one arrow keeps the tilt of the
// others.
void SDLInputSource::UpdateTilt() {
    InputInjector::SetAcceleration(TiltFor(left_, right_, up_, down_));
}

// Tries the direct cast first and the table second. SDL reports letters by their lowercase codes,
// so 'a' is 97 and passes straight through; 65 to 90 are left out of the ranges.
KeyCode SDLInputSource::KeyFromSDL(SDL_Keycode key) {
    // Printable keys and a few controls share their ASCII codes with the engine's.
    if ((key >= 32 && key <= 64) || (key >= 91 && key <= 122) || key == SDLK_BACKSPACE || key == SDLK_TAB ||
        key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_DELETE)
        return static_cast<KeyCode>(key);
    // SDL builds the codes of keys without a character from the scancode with a high bit set, far
    // above the ASCII ranges, so each needs its own case. A key that is not listed gives None,
    // which Handle does not feed.
    switch (key) {
        case SDLK_CLEAR:
            return KeyCode::Clear;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_1:
            return KeyCode::Keypad1;
        case SDLK_KP_2:
            return KeyCode::Keypad2;
        case SDLK_KP_3:
            return KeyCode::Keypad3;
        case SDLK_KP_4:
            return KeyCode::Keypad4;
        case SDLK_KP_5:
            return KeyCode::Keypad5;
        case SDLK_KP_6:
            return KeyCode::Keypad6;
        case SDLK_KP_7:
            return KeyCode::Keypad7;
        case SDLK_KP_8:
            return KeyCode::Keypad8;
        case SDLK_KP_9:
            return KeyCode::Keypad9;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_F4:
            return KeyCode::F4;
        case SDLK_F5:
            return KeyCode::F5;
        case SDLK_F6:
            return KeyCode::F6;
        case SDLK_F7:
            return KeyCode::F7;
        case SDLK_F8:
            return KeyCode::F8;
        case SDLK_F9:
            return KeyCode::F9;
        case SDLK_F10:
            return KeyCode::F10;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_F12:
            return KeyCode::F12;
        case SDLK_F13:
            return KeyCode::F13;
        case SDLK_F14:
            return KeyCode::F14;
        case SDLK_F15:
            return KeyCode::F15;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RGUI:
            return KeyCode::RightCommand;
        case SDLK_LGUI:
            return KeyCode::LeftCommand;
        case SDLK_MENU:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

// Only SDL_QUIT returns true; other events return false whether or not they were used.
bool SDLInputSource::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // Both halves are fed at once so that Escape does not stay held. The input system
            // defers the key up to the next frame, so the press is still seen.
            InputInjector::Key(KeyCode::Escape, true);
            InputInjector::Key(KeyCode::Escape, false);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Only the latest size is kept. Positions go on using the old sizes until the
                // caller passes new ones to SetSizes.
                resized_ = true;
                newWidth_ = e.window.data1;
                newHeight_ = e.window.data2;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The releases of keys and buttons let go while another window has the focus may
                // never arrive here, so everything is let go now.
                InputInjector::ReleaseAll();
                // ReleaseAll has already cancelled the second finger; clearing its flag keeps a
                // late button up from releasing it again. The arrow flags must be cleared before
                // UpdateTilt, which then feeds the resting vector.
                left_ = right_ = up_ = down_ = rightFinger_ = false;
                UpdateTilt();
                // The last change wins: a loss and a gain before the next TakeFocusChange report
                // only the gain.
                focusChange_ = 0;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                focusChange_ = 1;
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                // Several of these events can arrive for one minimise; SetPaused ignores the
                // repeats.
                SetPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                       e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                SetPaused(false);
            }
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            return false;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            return false;
        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events out of touches, marked with this id. They are dropped
            // here and for the buttons below, so a touch does not act as the mouse.
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return false;
            Vector2 p = Screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            InputInjector::MouseMove(p);
            // The second finger follows the pointer only while the right button holds it down.
            if (rightFinger_)
                InputInjector::MoveFinger(kRightButtonFinger, p);
            return false;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return false;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p = Screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // Fed before the button so that the press or release happens at the event's own
            // position, even if no motion event preceded it.
            InputInjector::MouseMove(p);
            // The engine counts left, right, middle as 0, 1, 2 while SDL puts middle before right,
            // so the numbers are mapped one by one. Other buttons stay at -1 and feed nothing
            // beyond the move above.
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT)
                button = 0;
            if (e.button.button == SDL_BUTTON_RIGHT)
                button = 1;
            if (e.button.button == SDL_BUTTON_MIDDLE)
                button = 2;
            if (e.button.button == SDL_BUTTON_X1)
                button = 3;
            if (e.button.button == SDL_BUTTON_X2)
                button = 4;
            if (button < 0)
                return false;
            InputInjector::MouseButton(button, down);
            // Finger 0 comes from the left button inside the input system; the right
            // button is a second finger wherever the mouse stands in for touches.
            if (button == 1) {
                // The mode is checked only at the press. The release goes by rightFinger_, so a
                // finger that was put down is lifted even if the mouse stopped simulating touches
                // in between.
                if (down && Input::mouseSimulatesTouch()) {
                    InputInjector::PressFinger(kRightButtonFinger, p);
                    rightFinger_ = true;
                } else if (!down && rightFinger_) {
                    InputInjector::ReleaseFinger(kRightButtonFinger, p);
                    rightFinger_ = false;
                }
            }
            return false;
        }
        case SDL_MOUSEWHEEL:
            // The precise values keep the fractions of a step that smooth wheels and touchpads
            // send.
            InputInjector::MouseScroll({e.wheel.preciseX, e.wheel.preciseY});
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat sends further key downs for a held key; only the real press and release
            // count.
            if (e.key.repeat)
                return false;
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode sym = e.key.keysym.sym;
            KeyCode k = KeyFromSDL(sym);
            if (k != KeyCode::None)
                InputInjector::Key(k, down);
            // An arrow acts twice, as a key fed above and as a tilt. Other keys leave the flags
            // alone, so no acceleration is fed for them.
            bool tilt = true;
            if (sym == SDLK_LEFT)
                left_ = down;
            else if (sym == SDLK_RIGHT)
                right_ = down;
            else if (sym == SDLK_UP)
                up_ = down;
            else if (sym == SDLK_DOWN)
                down_ = down;
            else
                tilt = false;
            if (tilt)
                UpdateTilt();
            return false;
        }
        default:
            return false;
    }
}

// Without a new resize this returns false and leaves the outputs untouched.
bool SDLInputSource::TakeResize(int* windowWidth, int* windowHeight) {
    if (!resized_)
        return false;
    resized_ = false;
    *windowWidth = newWidth_;
    *windowHeight = newHeight_;
    return true;
}

// Keeps the state in paused_ and what the caller has yet to hear in pauseChange_. Starting from
// running, a pause sets the change to 1; a resume before it is taken sets it back to -1, as the
// caller never saw the pause. If the 1 was taken first, the same resume is reported as 0.
void SDLInputSource::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    // A minimise and restore within one batch of events cancel out.
    pauseChange_ = pauseChange_ >= 0 && pauseChange_ != (paused ? 1 : 0) ? -1 : (paused ? 1 : 0);
}

// Reading clears the change, so one caller should own this and act on the result.
int SDLInputSource::TakePauseChange() {
    int c = pauseChange_;
    pauseChange_ = -1;
    return c;
}

int SDLInputSource::TakeFocusChange() {
    int c = focusChange_;
    focusChange_ = -1;
    return c;
}

}  // namespace engine
