#pragma once
// The input facade: this frame's touches, mouse, axes, keys and device motion, as
// computed by the current world's InputSystem at the start of the frame (PreUpdate).
// Without a world every query answers "nothing".
//
// Touches: finger ids as fed; positions in screen pixels, origin bottom left. A
// finger is Began on its press frame, then Moved (position changed since the last
// frame) or Stationary, Ended (or Canceled) for one frame, then gone. With
// multi-touch off only one finger is reported: the one pressed while no other
// reported finger was down; fingers pressed meanwhile stay unreported until they are
// lifted and pressed again.
//
// Mouse: on Desktop and Editor the mouse as fed. On a touch device (Android, iPhone)
// the position and button 0 follow the first touch. Whether the left button also
// makes touches (finger 0) is the MouseTouchMode (InputSystem.h): by default only
// where the platform is a touch device.
#include <string>
#include <vector>

#include "engine/input/DeviceOrientation.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace engine {

class Input {
public:
    static int touchCount();
    // Out of range: an error line and a Canceled touch with finger id -1.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool touchSupported();
    static MouseTouchMode mouseTouchMode();
    static void SetMouseTouchMode(MouseTouchMode mode);
    static bool mouseSimulatesTouch();  // the mode as it applies on this platform

    static bool mousePresent() { return true; }
    static Vector3 mousePosition();  // pixels, origin bottom left, z 0
    static Vector2 mouseScrollDelta();
    // 0 left, 1 right, 2 middle, up to 6.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Axes, unsmoothed (GetAxis and GetAxisRaw agree):
    //   "Mouse X", "Mouse Y": the pointer's movement this frame in pixels times 0.1
    //     (InputSystem::kMouseAxisScale); on a touch device the first touch's movement.
    //   "Mouse ScrollWheel": the wheel's vertical movement this frame times 0.1.
    //   "Horizontal", "Vertical": -1, 0 or 1 from the arrow keys and A/D, S/W.
    // An unknown name logs an error (once per name) and reads 0.
    static float GetAxis(const std::string& axisName);
    static float GetAxisRaw(const std::string& axisName);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By key name ("escape", "space", "q", "left shift"...); unknown names log an error.
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // In g; zero unless a source sets it (a desktop has no accelerometer).
    static Vector3 acceleration();
    static DeviceOrientation deviceOrientation();
};

}  // namespace engine
