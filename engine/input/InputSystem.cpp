/*
 * Turns a queue of raw events into one consistent picture per frame. PreUpdate drops finished
 * fingers, saves the previous state, applies the queue in order, then builds the touches and the
 * mouse; queries afterwards only read or compare stored states. A key, button or finger makes at
 * most one reported change per frame: an event that must wait makes Apply return false, and it
 * stays queued with everything behind it. So a tap shorter than a frame is spread over two frames
 * instead of being lost.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

InputSystem* InputSystem::Current() {
    World* w = World::CurrentOrNull();
    return w ? &w->System<InputSystem>() : nullptr;
}

bool InputSystem::MouseSimulatesTouch() const {
    switch (mouseTouchMode_) {
        case MouseTouchMode::Always:
            return true;
        case MouseTouchMode::Never:
            return false;
        case MouseTouchMode::Auto:
            break;
    }
    return Application::isMobilePlatform();
}

// An explicit override wins, even when it is false; the platform decides only when none is set.
bool InputSystem::touchSupported() const {
    return touchSupported_ ? *touchSupported_ : Application::isMobilePlatform();
}

InputSystem::Finger* InputSystem::FindLive(int id) {
    for (auto& f : fingers_)
        if (f.id == id && f.live())
            return &f;
    return nullptr;
}

// Also finds a finger that ended this frame and is kept until the next PreUpdate.
InputSystem::Finger* InputSystem::FindAny(int id) {
    for (auto& f : fingers_)
        if (f.id == id)
            return &f;
    return nullptr;
}

// The queue is cleared first: a press still waiting there is not in the held state, so no release
// would be fed for it and it would stay down. The releases are fed as events and thus show up as
// normal Up and Canceled changes in the next frame.
void InputSystem::ReleaseAll() {
    queue_.clear();
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (keyHeld_[k])
            Feed({EventKind::Key, 0, {}, false, false, static_cast<KeyCode>(k)});
    for (int b = 0; b < kMouseButtons; ++b)
        if (rawButton_[b])
            Feed({EventKind::MouseButton, b, {}, false, false, KeyCode::None});
    // The mouse's finger is left out because the release of button 0 above ends it.
    for (auto& f : fingers_)
        if (f.live() && !f.fromMouse)
            Feed({EventKind::CancelFinger, f.id, {}, false, false, KeyCode::None});
}

// False means the press must wait for the next frame. A second press of a finger that is already
// down, from the same source, only moves it.
bool InputSystem::PressFinger(int id, const Vector2& pos, bool fromMouse) {
    if (Finger* live = FindLive(id)) {
        if (live->fromMouse != fromMouse) {
            // Real finger 0 and the mouse's finger 0 at once: the first one keeps the id.
            Debug::LogWarning("Input: finger " + std::to_string(id) + " is already down; press ignored");
        } else {
            live->position = pos;
        }
        return true;
    }
    if (FindAny(id))
        return false;  // released this frame: its Ended frame comes first
    Finger f;
    f.id = id;
    f.position = f.reported = pos;
    f.fromMouse = fromMouse;
    f.began = true;
    // A finger that ended this frame is no longer live, so with multi-touch off a new press in the
    // same frame can be admitted.
    bool otherAdmitted =
        std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& o) { return o.live() && o.admitted; });
    f.admitted = multiTouch_ || !otherAdmitted;
    float now = Time::unscaledTime();
    // The time runs from the last release to this press. If that release had count 1 and this
    // press is soon and near enough, the count becomes 2.
    auto tap = lastTaps_.find(id);
    if (tap != lastTaps_.end() && now - tap->second.time <= kMultiTapSeconds &&
        Vec2::Distance(tap->second.position, pos) <= kMultiTapPixels)
        f.tapCount = tap->second.count + 1;
    f.lastChange = now;
    fingers_.push_back(f);
    return true;
}

// False means the end must wait a frame. The source has to match, so a real finger 0 cannot end
// the mouse's finger 0, nor the reverse.
bool InputSystem::EndFinger(int id, const Vector2* pos, bool cancel, bool fromMouse) {
    Finger* f = FindLive(id);
    if (!f || f->fromMouse != fromMouse)
        return true;  // nothing down: nothing to end
    if (f->began)
        return false;  // pressed this frame: Began is reported first
    if (pos)
        f->position = *pos;
    // A canceled touch is no tap: its record is erased, so the next press does not continue the
    // count.
    if (cancel) {
        f->canceled = true;
        lastTaps_.erase(id);
    } else {
        f->ended = true;
        lastTaps_[id] = {Time::unscaledTime(), f->position, f->tapCount};
    }
    return true;
}

bool InputSystem::ApplyButton(int b, bool down) {
    if (b < 0 || b >= kMouseButtons) {
        Debug::LogWarning("Input: mouse button " + std::to_string(b) + " out of range; ignored");
        return true;
    }
    if (rawButton_[b] == down)
        return true;
    // Already changed this frame. A press and release fed together give Down in one frame and Up
    // in the next.
    if (rawButtonChanged_[b])
        return false;
    if (b == 0) {
        // The mouse's finger follows the button. Its press may itself have to wait (a
        // finger 0 released this frame), then the button waits with it.
        if (down && MouseSimulatesTouch()) {
            if (!PressFinger(0, rawMouse_, true))
                return false;
        } else if (!down) {
            // The simulation mode is not asked here, so a finger pressed by the mouse still ends
            // if the mode changed while the button was held.
            if (Finger* f = FindLive(0); f && f->fromMouse && !EndFinger(0, &rawMouse_, false, true))
                return false;
        }
    }
    // Set only after the finger part succeeded, so a waiting event is retried from an unchanged
    // state.
    rawButton_[b] = down;
    rawButtonChanged_[b] = true;
    return true;
}

// True means the event is used up, including ignored ones; false leaves it at the head of the
// queue.
bool InputSystem::Apply(const RawEvent& e) {
    switch (e.kind) {
        case EventKind::PressFinger:
            return PressFinger(e.id, e.position, false);
        case EventKind::MoveFinger:
            if (Finger* f = FindLive(e.id); f && !f->fromMouse)
                f->position = e.position;
            return true;
        case EventKind::ReleaseFinger:
            return EndFinger(e.id, e.hasPosition ? &e.position : nullptr, false, false);
        case EventKind::CancelFinger:
            return EndFinger(e.id, e.hasPosition ? &e.position : nullptr, true, false);
        case EventKind::MouseMove:
            rawMouse_ = e.position;
            rawMouseMoved_ = true;
            if (Finger* f = FindLive(0); f && f->fromMouse)
                f->position = e.position;
            return true;
        case EventKind::MouseButton:
            return ApplyButton(e.id, e.down);
        // Several scroll events in one frame add up: 1 and 2 give 3.
        case EventKind::Scroll:
            scrollAccum_ += e.position;
            return true;
        case EventKind::Key: {
            int k = static_cast<int>(e.key);
            // Mouse key codes go to the buttons, so both ways of feeding a button share one state.
            if (k >= static_cast<int>(KeyCode::Mouse0) && k <= static_cast<int>(KeyCode::Mouse6))
                return ApplyButton(k - static_cast<int>(KeyCode::Mouse0), e.down);
            if (k <= 0 || k >= kKeyCodeCount) {
                Debug::LogWarning("Input: key code " + std::to_string(k) + " out of range; ignored");
                return true;
            }
            if (keyHeld_[k] == e.down)
                return true;
            if (keyChanged_[k])
                return false;
            keyHeld_[k] = e.down;
            keyChanged_[k] = true;
            return true;
        }
    }
    return true;
}

// The order matters: finished fingers go and the changed flags are cleared before the queue runs,
// otherwise events held back last frame would be held back again. The previous states must be
// copied before it too, or no Down or Up would be seen.
void InputSystem::PreUpdate() {
    // Last frame's Ended and Canceled touches are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return !f.live(); });
    for (auto& f : fingers_) f.began = false;
    keyPrev_ = keyHeld_;
    keyChanged_.fill(false);
    rawButtonChanged_.fill(false);
    // Copies the reported buttons, not the raw ones, so a button 0 driven by a touch gets its Down
    // and Up as well.
    buttonPrev_ = button_;
    prevMouse_ = mouse_;
    rawMouseMoved_ = false;
    scrollAccum_ = {0, 0};

    // Stops at the first event that must wait, even if later ones concern other keys, to keep the
    // feeding order. Down, up, down of one key takes three frames.
    while (!queue_.empty()) {
        if (!Apply(queue_.front()))
            break;
        queue_.pop_front();
    }
    scroll_ = scrollAccum_;

    if (!multiTouch_) {
        // Switched off while several fingers were down: the earliest keeps being reported.
        bool kept = false;
        for (auto& f : fingers_) {
            if (!f.admitted)
                continue;
            if (kept)
                f.admitted = false;
            kept = true;
        }
    }
    // Touches come first: BuildMouse reads the first one.
    BuildTouches(Time::unscaledTime());
    BuildMouse();
}

// The phase order ranks an end above a move: a finger that moved and lifted in one frame is Ended
// and still carries the movement in deltaPosition.
void InputSystem::BuildTouches(float now) {
    touches_.clear();
    for (auto& f : fingers_) {
        if (!f.admitted)
            continue;
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.tapCount = f.tapCount;
        if (f.began) {
            t.phase = TouchPhase::Began;
        } else {
            if (f.canceled)
                t.phase = TouchPhase::Canceled;
            else if (f.ended)
                t.phase = TouchPhase::Ended;
            else if (f.position != f.reported)
                t.phase = TouchPhase::Moved;
            else
                t.phase = TouchPhase::Stationary;
            t.deltaPosition = f.position - f.reported;
            // Time since the last phase other than Stationary: pressed at 1.0, still at 1.1, moved
            // at 1.2 gives 0.1 and then 0.2.
            t.deltaTime = now - f.lastChange;
            if (t.phase != TouchPhase::Stationary)
                f.lastChange = now;
        }
        // Becomes the base for the next frame's delta and Moved test.
        f.reported = f.position;
        touches_.push_back(t);
    }
}

void InputSystem::BuildMouse() {
    button_ = rawButton_;
    bool touchDevice = Application::isMobilePlatform();
    if (touchDevice && !touches_.empty()) {
        // On a touch device the mouse follows the first touch.
        const Touch& first = touches_[0];
        mouse_ = first.position;
        // Taken from the touch rather than from prevMouse_, so the jump to another finger's
        // position does not count as movement.
        mouseDelta_ = first.deltaPosition;
        if (first.phase != TouchPhase::Ended && first.phase != TouchPhase::Canceled)
            button_[0] = true;
        return;
    }
    // On a touch device without touches the pointer rests where the last touch left it until a
    // mouse move arrives.
    if (!touchDevice || rawMouseMoved_)
        mouse_ = rawMouse_;
    mouseDelta_ = mouse_ - prevMouse_;
}

bool InputSystem::MouseButton(int b) const {
    return b >= 0 && b < kMouseButtons && button_[b];
}
bool InputSystem::MouseButtonDown(int b) const {
    return b >= 0 && b < kMouseButtons && button_[b] && !buttonPrev_[b];
}
bool InputSystem::MouseButtonUp(int b) const {
    return b >= 0 && b < kMouseButtons && !button_[b] && buttonPrev_[b];
}

// Gives 0 to 6 for Mouse0 to Mouse6, and -1 for other keys.
static int MouseKeyIndex(KeyCode key) {
    int k = static_cast<int>(key);
    return k >= static_cast<int>(KeyCode::Mouse0) && k <= static_cast<int>(KeyCode::Mouse6)
               ? k - static_cast<int>(KeyCode::Mouse0)
               : -1;
}

bool InputSystem::Key(KeyCode key) const {
    if (int m = MouseKeyIndex(key); m >= 0)
        return MouseButton(m);
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount && keyHeld_[k];
}
// Comparing two frames is enough to catch each press, because a key changes at most once per
// frame.
bool InputSystem::KeyDown(KeyCode key) const {
    if (int m = MouseKeyIndex(key); m >= 0)
        return MouseButtonDown(m);
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount && keyHeld_[k] && !keyPrev_[k];
}
bool InputSystem::KeyUp(KeyCode key) const {
    if (int m = MouseKeyIndex(key); m >= 0)
        return MouseButtonUp(m);
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount && !keyHeld_[k] && keyPrev_[k];
}

bool InputSystem::anyKey() const {
    return std::find(keyHeld_.begin(), keyHeld_.end(), true) != keyHeld_.end() ||
           std::find(button_.begin(), button_.end(), true) != button_.end();
}

// Tests each key by itself, so a new press counts even while another key is held.
bool InputSystem::anyKeyDown() const {
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (keyHeld_[k] && !keyPrev_[k])
            return true;
    for (int b = 0; b < kMouseButtons; ++b)
        if (button_[b] && !buttonPrev_[b])
            return true;
    return false;
}

}  // namespace engine
