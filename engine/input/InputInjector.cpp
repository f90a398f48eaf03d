/*
 * Packs each finger, mouse and key call into a RawEvent and feeds it to the current world's
 * InputSystem, which applies it in its next PreUpdate. Acceleration, orientation, touch support
 * and ReleaseAll skip the event struct and call the system directly.
 */
#include "engine/input/InputInjector.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

using Kind = InputSystem::EventKind;

// Precondition for all feeding: a world exists. The system itself is created on first use.
InputSystem& Sys() {
    InputSystem* s = InputSystem::Current();
    assert(s && "input fed without a world");
    return *s;
}

// The id holds a finger id or a button number, depending on the kind. hasPos matters for release
// and cancel, where false leaves the finger at its last position.
void Feed(Kind kind, int id, const Vector2& pos, bool hasPos, bool down = false,
          KeyCode key = KeyCode::None) {
    InputSystem::RawEvent e;
    e.kind = kind;
    e.id = id;
    e.position = pos;
    e.hasPosition = hasPos;
    e.down = down;
    e.key = key;
    Sys().Feed(e);
}

}  // namespace

void InputInjector::PressFinger(int fingerId, const Vector2& position) {
    Feed(Kind::PressFinger, fingerId, position, true);
}
void InputInjector::MoveFinger(int fingerId, const Vector2& position) {
    Feed(Kind::MoveFinger, fingerId, position, true);
}
void InputInjector::ReleaseFinger(int fingerId) {
    Feed(Kind::ReleaseFinger, fingerId, {0, 0}, false);
}
void InputInjector::ReleaseFinger(int fingerId, const Vector2& position) {
    Feed(Kind::ReleaseFinger, fingerId, position, true);
}
void InputInjector::CancelFinger(int fingerId) {
    Feed(Kind::CancelFinger, fingerId, {0, 0}, false);
}

void InputInjector::MouseMove(const Vector2& position) {
    Feed(Kind::MouseMove, 0, position, true);
}
void InputInjector::MouseButton(int button, bool down) {
    Feed(Kind::MouseButton, button, {0, 0}, false, down);
}
// The scroll delta travels in the event's position field.
void InputInjector::MouseScroll(const Vector2& delta) {
    Feed(Kind::Scroll, 0, delta, true);
}
void InputInjector::Key(KeyCode key, bool down) {
    Feed(Kind::Key, 0, {0, 0}, false, down, key);
}

// True means the name was known and the event was fed, not that the key state has changed yet. A
// null name is replaced before the lookup, since a std::string cannot be built from null.
bool InputInjector::Key(const char* name, bool down) {
    KeyCode k = KeyCodeFromName(name ? name : "");
    if (k == KeyCode::None) {
        Debug::LogWarning(std::string("InputInjector: unknown key name ") + (name ? name : "(null)"));
        return false;
    }
    Key(k, down);
    return true;
}

void InputInjector::SetAcceleration(const Vector3& acceleration) {
    Sys().SetAcceleration(acceleration);
}
void InputInjector::SetOrientation(DeviceOrientation orientation) {
    Sys().SetOrientation(orientation);
}
void InputInjector::SetTouchSupported(std::optional<bool> supported) {
    Sys().SetTouchSupported(supported);
}
void InputInjector::ReleaseAll() {
    Sys().ReleaseAll();
}

}  // namespace engine
