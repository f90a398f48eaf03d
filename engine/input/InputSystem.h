#pragma once
// The input state of the current world, computed once per frame in PreUpdate from
// what the sources (tests, the script replay, the window) fed since the last frame.
// Read it through Input, feed it through InputInjector.
//
// Feeding rules:
// - Events are applied in the order they were fed. An event that would undo, in the
//   same frame, a change of the same finger, key or button (a release of a finger
//   pressed this frame, a key up after its key down...) waits for the next frame,
//   and so does everything fed after it: every press is seen for at least one frame.
// - Sources feed raw devices: the mouse through MouseMove / MouseButton, real fingers
//   through PressFinger... They never feed the mouse as a finger as well: where the
//   mouse simulates touches (see MouseTouchMode) this system makes finger 0 from the
//   left button itself.
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/DeviceOrientation.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace engine {

// Whether the left mouse button also produces touches (finger 0).
// Auto: only while the platform is Android or iPhone (emulated on a desktop), where
// the game's code reads touches and never the mouse; on Desktop and Editor the game
// reads the mouse itself, so touches from the mouse would count twice.
enum class MouseTouchMode { Auto, Always, Never };

class InputSystem : public WorldSystem {
public:
    static constexpr int kMouseButtons = 7;
    // Per-frame pointer movement is reported on the "Mouse X"/"Mouse Y" axes in
    // pixels times this factor.
    static constexpr float kMouseAxisScale = 0.1f;
    // A press counts as a further tap of the same finger within this time and distance.
    static constexpr float kMultiTapSeconds = 0.5f;
    static constexpr float kMultiTapPixels = 40.0f;

    // The current world's system (created on first use); null without a world.
    static InputSystem* Current();

    enum class EventKind {
        PressFinger,
        MoveFinger,
        ReleaseFinger,
        CancelFinger,
        MouseMove,
        MouseButton,
        Scroll,
        Key
    };
    struct RawEvent {
        EventKind kind = EventKind::MouseMove;
        int id = 0;  // finger id or mouse button
        Vector2 position{0, 0};
        bool hasPosition = false;
        bool down = false;
        KeyCode key = KeyCode::None;
    };
    void Feed(const RawEvent& event) { queue_.push_back(event); }
    void SetAcceleration(const Vector3& a) { acceleration_ = a; }
    void SetOrientation(DeviceOrientation o) { orientation_ = o; }
    void SetTouchSupported(std::optional<bool> supported) { touchSupported_ = supported; }
    // Lets go of every key and button and cancels every finger (focus loss).
    void ReleaseAll();
    int pendingEvents() const { return static_cast<int>(queue_.size()); }

    void PreUpdate() override;

    // --- State of this frame ---
    const std::vector<Touch>& touches() const { return touches_; }
    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
    MouseTouchMode mouseTouchMode() const { return mouseTouchMode_; }
    void SetMouseTouchMode(MouseTouchMode mode) { mouseTouchMode_ = mode; }
    bool MouseSimulatesTouch() const;
    bool touchSupported() const;

    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    bool MouseButton(int button) const;
    bool MouseButtonDown(int button) const;
    bool MouseButtonUp(int button) const;
    bool Key(KeyCode key) const;
    bool KeyDown(KeyCode key) const;
    bool KeyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    Vector3 acceleration() const { return acceleration_; }
    DeviceOrientation deviceOrientation() const { return orientation_; }

private:
    struct Finger {
        int id = 0;
        Vector2 position{0, 0};
        Vector2 reported{0, 0};  // position at the last report
        bool fromMouse = false;
        bool admitted = true;  // reported at all (multi-touch off admits one finger)
        bool began = false;
        bool ended = false;
        bool canceled = false;
        float lastChange = 0;
        int tapCount = 1;
        bool live() const { return !ended && !canceled; }
    };
    struct TapRecord {
        float time = 0;
        Vector2 position{0, 0};
        int count = 0;
    };

    bool Apply(const RawEvent& e);  // false: wait for the next frame
    bool ApplyButton(int button, bool down);
    bool PressFinger(int id, const Vector2& pos, bool fromMouse);
    bool EndFinger(int id, const Vector2* pos, bool cancel, bool fromMouse);
    Finger* FindLive(int id);
    Finger* FindAny(int id);
    void BuildTouches(float now);
    void BuildMouse();

    std::deque<RawEvent> queue_;
    std::vector<Finger> fingers_;  // in press order
    std::map<int, TapRecord> lastTaps_;
    std::vector<Touch> touches_;
    bool multiTouch_ = true;
    MouseTouchMode mouseTouchMode_ = MouseTouchMode::Auto;
    std::optional<bool> touchSupported_;

    std::array<bool, kKeyCodeCount> keyHeld_{}, keyPrev_{}, keyChanged_{};
    std::array<bool, kMouseButtons> rawButton_{}, rawButtonChanged_{};
    std::array<bool, kMouseButtons> button_{}, buttonPrev_{};
    Vector2 rawMouse_{0, 0};
    bool rawMouseMoved_ = false;
    Vector2 mouse_{0, 0}, prevMouse_{0, 0}, mouseDelta_{0, 0};
    Vector2 scroll_{0, 0}, scrollAccum_{0, 0};
    Vector3 acceleration_{0, 0, 0};
    DeviceOrientation orientation_ = DeviceOrientation::Unknown;
};

}  // namespace engine
