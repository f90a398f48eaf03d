#pragma once
// Feeds the engine's input from SDL events: the mouse as the mouse (the input system
// makes finger 0 of the left button where the platform is a touch device), the right
// button as a second finger there, keys as engine keys, the arrow keys as a tilt of
// the accelerometer, and the window's size as the screen size.
#include <SDL2/SDL_events.h>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

class SDLInputSource {
public:
    // Window size in SDL's event coordinates (window points, origin top left) and
    // the screen size in pixels that the engine uses.
    void SetSizes(int windowWidth, int windowHeight, int screenWidth, int screenHeight);

    // One event. Returns true when the window asks to close (an Escape press is fed too).
    bool Handle(const SDL_Event& event);

    // A resize since the last call (the new window size in points).
    bool TakeResize(int* windowWidth, int* windowHeight);
    // Focus changes since the last call: -1 none, 0 lost, 1 gained.
    int TakeFocusChange();
    // Pause changes since the last call, from minimising and restoring the window (or
    // the system sending the app to the background): -1 none, 0 resumed, 1 paused.
    int TakePauseChange();

    static KeyCode KeyFromSDL(SDL_Keycode key);
    // Window point (origin top left) to screen pixel (origin bottom left).
    static Vector2 ToScreen(float x, float y, int windowWidth, int windowHeight, int screenWidth,
                            int screenHeight);
    // The accelerometer for the held arrow keys: resting face up (0, 0, -1), each
    // arrow tilting half a g along its axis.
    static Vector3 TiltFor(bool left, bool right, bool up, bool down);

private:
    void UpdateTilt();
    void SetPaused(bool paused);
    Vector2 Screen(float x, float y) const;

    int windowWidth_ = 1, windowHeight_ = 1, screenWidth_ = 1, screenHeight_ = 1;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool rightFinger_ = false;
    bool resized_ = false;
    int newWidth_ = 0, newHeight_ = 0;
    int focusChange_ = -1;
    int pauseChange_ = -1;
    bool paused_ = false;
};

}  // namespace engine
