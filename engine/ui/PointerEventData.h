#pragma once
// One pointer (a finger or the mouse's left button) as the event system tracks it.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace engine {

struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;  // the finger id; -1 for the mouse
    InputButton button = InputButton::Left;
    Vector2 position{0, 0};        // screen pixels, origin bottom left
    Vector2 delta{0, 0};           // since the previous frame
    Vector2 pressPosition{0, 0};   // where the press began
    Ref<Camera> pressEventCamera;  // the camera of the canvas hit by the press (none: overlay)
    Ref<Camera> enterEventCamera;  // the camera of the canvas under the pointer now
    Vector3 pointerPressWorldPosition{0, 0, 0};

    Ref<GameObject> pointerCurrentRaycast;  // the graphic's object under the pointer
    Ref<GameObject> pointerPressRaycast;    // the graphic's object under the press
    Ref<GameObject> rawPointerPress;        // same, kept while pressed
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> pointerDrag;            // the object that takes drag events

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // an initialise-potential-drag handler may turn it off
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    Camera* pressCamera() const { return pressEventCamera.Get(); }
};

}  // namespace engine
