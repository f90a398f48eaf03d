/*
 * Keeps one data record per pointer and turns each frame's touches or mouse state into handler
 * calls. Process chooses the source and hands every pointer to ProcessPointer, which updates its
 * position and raycast before calling Press, Release or Drag. Press records the pressed and
 * draggable objects, Drag may take the press away from the first, and Release uses what is left to
 * decide between click and drop. Targets are held as Refs and read again after handlers have run,
 * since a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

constexpr float kDoubleClickSeconds = 0.3f;

// Calls f on every enabled component of the object implementing I, over a snapshot
// (handlers may destroy or add components). Returns whether there was one.
template <class I, class F>
bool Execute(GameObject* go, F&& f) {
    if (!go)
        return false;
    std::vector<Ref<Component>> snapshot(go->components().begin(), go->components().end());
    bool any = false;
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (!c)
            continue;
        // The enabled state is tested just before each call, so a component switched off by an
        // earlier handler in the snapshot is skipped.
        auto* handler = dynamic_cast<I*>(c);
        if (!handler || !c->isActiveAndEnabled())
            continue;
        any = true;
        f(*handler);
    }
    return any;
}

template <class I>
bool HasHandler(GameObject* go) {
    if (!go)
        return false;
    for (Component* c : go->components())
        if (dynamic_cast<I*>(c) && c->isActiveAndEnabled())
            return true;
    return false;
}

// Finds the nearest object, starting with the given one, that has an active handler; null when
// there is none up to the root.
template <class I>
GameObject* GetEventHandler(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject()))
            return t->gameObject();
    return nullptr;
}

// Delivers to that nearest object alone and returns it, so the event does not travel on to its
// parents.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& f) {
    GameObject* target = GetEventHandler<I>(start);
    if (target)
        Execute<I>(target, f);
    return target;
}

}  // namespace

EventSystem* EventSystem::current() {
    World* w = World::CurrentOrNull();
    return w ? w->System<UISystem>().currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    UISystem::Current().AddEventSystem(this);
}
// Leaving never creates the system (the world may be shutting down).
static void Leave(EventSystem* e) {
    if (World* w = World::CurrentOrNull())
        if (auto* ui = w->FindSystem<UISystem>())
            ui->RemoveEventSystem(e);
}
void EventSystem::OnDisable() {
    Leave(this);
}
void EventSystem::OnDestroy() {
    Leave(this);
}

void EventSystem::Update() {
    // Several event systems may be enabled, but pointers are handled by the current one.
    if (current() == this)
        Process();
}

// The result points into the map and stays valid until that entry is erased, which for a finger
// happens when it is released.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = GetPointer(pointerId);
    return d && d->pointerCurrentRaycast;
}

void EventSystem::Process() {
    std::vector<Touch> touches = Input::touches();
    // While there are touches the mouse is not processed; its entry simply waits in the map.
    if (!touches.empty()) {
        std::set<int> seen;
        for (const Touch& t : touches) {
            seen.insert(t.fingerId);
            bool pressed = t.phase == TouchPhase::Began;
            bool canceled = t.phase == TouchPhase::Canceled;
            bool released = canceled || t.phase == TouchPhase::Ended;
            auto [it, created] = pointers_.try_emplace(t.fingerId);
            it->second.pointerId = t.fingerId;
            // Starting at the touch's own position makes the first delta zero instead of a jump
            // from the default position.
            if (created && !pressed)
                it->second.position = t.position;  // picked up mid-touch
            ProcessPointer(it->second, t.position, pressed, released, canceled);
            // A finger's record ends with its touch, so a later touch with the same id starts from
            // a fresh one.
            if (released)
                pointers_.erase(t.fingerId);
        }
        // Fingers that vanished without an end (multi-touch switched off) let go quietly.
        for (auto it = pointers_.begin(); it != pointers_.end();) {
            // The mouse has a negative id and must survive this sweep.
            if (it->first >= 0 && !seen.count(it->first)) {
                Release(it->second, true);
                it = pointers_.erase(it);
            } else {
                ++it;
            }
        }
        return;
    }
    // With no touches left, any finger still in the map ended unannounced, so it is released as
    // cancelled before the mouse takes over.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first >= 0) {
            Release(it->second, true);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    PointerEventData& mouse = pointers_[kMousePointerId];
    mouse.pointerId = kMousePointerId;
    Vector3 m = Input::mousePosition();
    ProcessPointer(mouse, {m.x, m.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
}

void EventSystem::ProcessPointer(PointerEventData& d, const Vector2& position, bool pressed, bool released,
                                 bool canceled) {
    // Must come before position is overwritten. A press counts as no movement, because the pointer
    // may have landed far from where it was last.
    d.delta = pressed ? Vector2(0, 0) : position - d.position;
    d.position = position;
    d.used = false;
    UISystem::RaycastResult hit;
    UISystem::Current().Raycast(position, hit);
    d.pointerCurrentRaycast = hit.gameObject;
    d.enterEventCamera = hit.camera;
    // Not exclusive with the release below: a tap that begins and ends within one frame gets both,
    // in this order, and can still click.
    if (pressed) {
        d.pressEventCamera = hit.camera;
        d.pointerPressWorldPosition = hit.worldPosition;
        Press(d);
    }
    if (released) {
        Release(d, canceled);
        return;
    }
    Drag(d);
}

void EventSystem::Press(PointerEventData& d) {
    GameObject* current = d.pointerCurrentRaycast.Get();
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = current;

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a pointer-down handler the click handler's object becomes the pressed one, so that
    // Release can match it.
    if (!pressed)
        pressed = GetEventHandler<IPointerClickHandler>(current);

    // Unscaled time keeps double clicks independent of the game's time scale.
    float now = Time::unscaledTime();
    Ref<GameObject>& last = lastPress_[d.pointerId];
    // The count grows when the same object is pressed again within 0.3 seconds of the stored
    // clickTime. Presses at 1.0 and 1.2 give 1 and 2; another at 1.6 starts again at 1.
    if (pressed && last == pressed && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    last = pressed;

    // Filled in after the pointer-down handlers have run, so they do not yet find the new target
    // here.
    d.pointerPress = pressed;
    d.rawPointerPress = current;
    d.pointerDrag = GetEventHandler<IDragHandler>(current);
    if (GameObject* drag = d.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Release(PointerEventData& d, bool canceled) {
    GameObject* current = d.pointerCurrentRaycast.Get();
    if (canceled)
        d.eligibleForClick = false;
    // Sent for cancelled pointers too, so a pressed object can leave its pressed state.
    Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Searched from the object under the pointer now, not at press time: sliding off the pressed
    // object before letting go gives no click.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
    GameObject* pressed = d.pointerPress.Get();
    if (pressed && pressed == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    else if (d.pointerDrag && d.dragging && !canceled)
        ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // End drag follows drop, and pointerDrag is cleared last, so a drop handler can still see what
    // is being dragged. Cancelled drags end here as well.
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::Drag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!d.IsPointerMoving() || !drag)
        return;
    if (!d.dragging) {
        Vector2 moved = d.position - d.pressPosition;
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths, measured from the press position so that slow movement adds
        // up. With a threshold of 10, an offset of (6, 8) gives 100 >= 100 and starts the drag.
        if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            // Set after the begin handlers, which therefore still see dragging as false; the first
            // OnDrag follows in the same frame.
            d.dragging = true;
        }
    }
    if (!d.dragging)
        return;
    // A button inside a draggable panel is such a case: once the panel moves, the button gets its
    // pointer up and loses the click. Clearing pointerPress keeps Release from sending a second
    // one.
    if (d.pointerPress != d.pointerDrag) {
        Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again because the begin-drag or pointer-up handlers may have destroyed the object.
    if (GameObject* target = d.pointerDrag.Get())
        Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(d); });
}

}  // namespace engine
