#pragma once
// How sources feed the current world's input: tests, the script replay and the
// window. Everything fed between two frames is applied at the start of the next frame,
// in order (see InputSystem.h for the feeding rules). Positions in screen pixels,
// origin bottom left.
#include <optional>

#include "engine/input/DeviceOrientation.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

class InputInjector {
public:
    static void PressFinger(int fingerId, const Vector2& position);
    static void MoveFinger(int fingerId, const Vector2& position);
    static void ReleaseFinger(int fingerId);
    static void ReleaseFinger(int fingerId, const Vector2& position);
    static void CancelFinger(int fingerId);

    static void MouseMove(const Vector2& position);
    static void MouseButton(int button, bool down);
    static void MouseScroll(const Vector2& delta);
    static void Key(KeyCode key, bool down);
    // False (and a warning) for an unknown key name.
    static bool Key(const char* name, bool down);

    static void SetAcceleration(const Vector3& acceleration);
    static void SetOrientation(DeviceOrientation orientation);
    // Overrides the platform's answer to Input::touchSupported (none: from the platform).
    static void SetTouchSupported(std::optional<bool> supported);
    // Every key and button up, every finger canceled (the window lost focus).
    static void ReleaseAll();
};

}  // namespace engine
