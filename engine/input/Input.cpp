/*
 * Answers input queries by forwarding them to the current world's InputSystem, with a fixed
 * neutral answer when there is no world or no system yet. Queries go through State(), which never
 * creates a system, while the two setters go through InputSystem::Current(), which does. Key names
 * are first turned into key codes, and the axes are computed here from keys and mouse movement.
 */
#include "engine/input/Input.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Queries read the system only when one exists, so that asking does not create one
// for a world that never had input.
const InputSystem* State() {
    // FindSystem only looks a system up; System<T>() would add one to the world.
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<InputSystem>() : nullptr;
}

bool Held(KeyCode k) {
    auto* s = State();
    return s && s->Key(k);
}

// Logs on each call with an unknown name, so a query repeated every frame repeats the line.
// Callers must test for None.
KeyCode Named(const std::string& name) {
    KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None)
        Debug::LogError("Input Key named: " + name + " is unknown");
    return k;
}

}  // namespace

int Input::touchCount() {
    auto* s = State();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

// The index is valid only for this frame's list: a finger that is gone shifts the later ones down.
Touch Input::GetTouch(int index) {
    auto* s = State();
    int count = s ? static_cast<int>(s->touches().size()) : 0;
    if (index < 0 || index >= count) {
        Debug::LogError("Input::GetTouch: index " + std::to_string(index) + " out of range (touchCount " +
                        std::to_string(count) + ")");
        Touch none;
        none.fingerId = -1;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return s->touches()[index];
}

std::vector<Touch> Input::touches() {
    auto* s = State();
    return s ? s->touches() : std::vector<Touch>{};
}

bool Input::multiTouchEnabled() {
    auto* s = State();
    return s ? s->multiTouchEnabled() : true;
}

// Creates the system if needed, so a setting made before the first input is kept by the world.
// Without a world the call does nothing.
void Input::SetMultiTouchEnabled(bool enabled) {
    if (auto* s = InputSystem::Current())
        s->SetMultiTouchEnabled(enabled);
}

bool Input::touchSupported() {
    if (auto* s = State())
        return s->touchSupported();
    // A temporary system with default settings gives the answer, so the platform rule stays in one
    // place and nothing is added to the world.
    return InputSystem().touchSupported();
}

MouseTouchMode Input::mouseTouchMode() {
    auto* s = State();
    return s ? s->mouseTouchMode() : MouseTouchMode::Auto;
}

void Input::SetMouseTouchMode(MouseTouchMode mode) {
    if (auto* s = InputSystem::Current())
        s->SetMouseTouchMode(mode);
}

bool Input::mouseSimulatesTouch() {
    if (auto* s = State())
        return s->MouseSimulatesTouch();
    return InputSystem().MouseSimulatesTouch();
}

Vector3 Input::mousePosition() {
    auto* s = State();
    Vector2 p = s ? s->mousePosition() : Vector2(0, 0);
    return {p.x, p.y, 0};
}

Vector2 Input::mouseScrollDelta() {
    auto* s = State();
    return s ? s->mouseScrollDelta() : Vector2(0, 0);
}

bool Input::GetMouseButton(int button) {
    auto* s = State();
    return s && s->MouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = State();
    return s && s->MouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = State();
    return s && s->MouseButtonUp(button);
}

// Mouse axes are this frame's movement times the scale: 30 pixels to the right read as 3. They are
// not multiplied by the frame time.
float Input::GetAxisRaw(const std::string& axisName) {
    auto* s = State();
    if (axisName == "Mouse X")
        return s ? s->mouseDelta().x * InputSystem::kMouseAxisScale : 0.0f;
    if (axisName == "Mouse Y")
        return s ? s->mouseDelta().y * InputSystem::kMouseAxisScale : 0.0f;
    if (axisName == "Mouse ScrollWheel")
        return s ? s->mouseScrollDelta().y * InputSystem::kMouseAxisScale : 0.0f;
    // Each direction counts once however many of its keys are held: D with the right arrow gives
    // 1, D with A gives 1 - 1 = 0.
    if (axisName == "Horizontal") {
        float v = 0;
        if (Held(KeyCode::RightArrow) || Held(KeyCode::D))
            v += 1;
        if (Held(KeyCode::LeftArrow) || Held(KeyCode::A))
            v -= 1;
        return v;
    }
    if (axisName == "Vertical") {
        float v = 0;
        if (Held(KeyCode::UpArrow) || Held(KeyCode::W))
            v += 1;
        if (Held(KeyCode::DownArrow) || Held(KeyCode::S))
            v -= 1;
        return v;
    }
    // The set outlives any single world, so a name already reported stays silent in later worlds
    // too.
    static std::set<std::string> reported;
    if (reported.insert(axisName).second)
        Debug::LogError("Input Axis " + axisName + " is not setup.");
    return 0;
}

float Input::GetAxis(const std::string& axisName) {
    return GetAxisRaw(axisName);
}

bool Input::GetKey(KeyCode key) {
    return Held(key);
}
// True only in the frame in which the key went from up to down.
bool Input::GetKeyDown(KeyCode key) {
    auto* s = State();
    return s && s->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = State();
    return s && s->KeyUp(key);
}
// The None test keeps an unknown name from being queried as a key.
bool Input::GetKey(const std::string& name) {
    KeyCode k = Named(name);
    return k != KeyCode::None && GetKey(k);
}
bool Input::GetKeyDown(const std::string& name) {
    KeyCode k = Named(name);
    return k != KeyCode::None && GetKeyDown(k);
}
bool Input::GetKeyUp(const std::string& name) {
    KeyCode k = Named(name);
    return k != KeyCode::None && GetKeyUp(k);
}

bool Input::anyKey() {
    auto* s = State();
    return s && s->anyKey();
}
bool Input::anyKeyDown() {
    auto* s = State();
    return s && s->anyKeyDown();
}

Vector3 Input::acceleration() {
    auto* s = State();
    return s ? s->acceleration() : Vector3(0, 0, 0);
}

DeviceOrientation Input::deviceOrientation() {
    auto* s = State();
    return s ? s->deviceOrientation() : DeviceOrientation::Unknown;
}

}  // namespace engine
