#pragma once
// Turns pointers into UI events, once per frame in its Update (only the current
// event system works; a scene with a user interface has one).
//
// Pointers: every touch Input reports, by finger id; when there are none, the mouse's
// left button (pointer id -1). Each frame a pointer is cast against the canvases
// (UISystem::RaycastAll, topmost target first) and:
// - on press: pointer down to the first object from the hit up that handles it (or,
//   failing that, the click handler's object takes the press); the drag handler's
//   object is remembered and gets initialise-potential-drag;
// - while held and moving: begin drag once the pointer is pixelDragThreshold pixels
//   from where it was pressed, then drag every moving frame; a drag taken by another
//   object than the pressed one sends that one pointer up and cancels its click;
// - on release: pointer up to the pressed object, then click when the release is
//   over the same click handler and the click was not cancelled (otherwise drop to
//   the object under the pointer when dragging), then end drag.
// A canceled touch releases without a click. A touch that stops being reported
// (multi-touch switched off) releases the same way.
#include <map>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

class EventSystem : public Behaviour {
public:
    static constexpr int kMousePointerId = -1;

    static EventSystem* current();

    int pixelDragThreshold = 10;

    // One pass over the pointers (Update does it for the current system).
    void Process();
    // Whether the pointer (the mouse by default) is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // Null when the pointer is not tracked.
    const PointerEventData* GetPointer(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ProcessPointer(PointerEventData& data, const Vector2& position, bool pressed, bool released,
                        bool canceled);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data, bool canceled);
    void Drag(PointerEventData& data);

    std::map<int, PointerEventData> pointers_;
    std::map<int, Ref<GameObject>> lastPress_;
};

}  // namespace engine
