/*
 * Works out whether a touch on an item in a paged strip was a tap or a pull away from the strip.
 * The touch and cancel handlers only set flags; LateUpdate combines them and clears the per-frame
 * ones. The trigger is the container's "OnSwipeCancel", which reaches the item because Start adds
 * it as a listener to the nearest container above it. TweenBack and PutBack return a pulled-out
 * item to the parent and local position recorded in Start.
 */
#include "toolkit/swipe/PagedSwipeContainerItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "toolkit/TweenParams.h"
#include "toolkit/drag/Drag.h"
#include "engine/render/Camera.h"
#include "toolkit/input/InputDetectorTouch.h"
#include "toolkit/swipe/PagedSwipeContainer.h"

void PagedSwipeContainerItem::describe(engine::ClassBuilder<PagedSwipeContainerItem>& b) {
    b.Handler("OnTouch", &PagedSwipeContainerItem::OnTouch);
    b.Handler("OnTouchRelease", &PagedSwipeContainerItem::OnTouchRelease);
    b.Handler("OnTouchReleaseAnywhere", &PagedSwipeContainerItem::OnTouchReleaseAnywhere);
    b.Handler("OnSwipeCancel", &PagedSwipeContainerItem::OnSwipeCancel);
    b.Handler("OnTweenBack", &PagedSwipeContainerItem::OnTweenBack);
}

namespace {
// Accepts ids of 0 and below, the same test the container uses, so both follow the same finger. A
// value that is not a touch record is refused.
bool FirstFinger(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    return touch && touch->fingerId <= 0;
}
}  // namespace

void PagedSwipeContainerItem::Start() {
    // Begins at the parent and stops at the first match, so in nested strips the innermost one is
    // used.
    for (engine::Transform* p = transform()->parent(); p; p = p->parent()) {
        if (auto* found = p->gameObject()->GetComponent<PagedSwipeContainer>()) {
            container = found;
            break;
        }
    }
    if (!container) {
        engine::Debug::LogError("Couldn't PagedSwipeContainer in parents");
        return;
    }
    origPosition = transform()->localPosition();
    origParent = transform()->parent();
    drag = gameObject()->GetComponent<Drag>();
    if (Drag* d = drag.Get()) {
        // The drag stays off until LateUpdate turns it on; otherwise the item could follow the
        // finger while the container is still deciding about a swipe.
        d->SetEnabled(false);
        d->overrideCamera = container->GetCameraToUse();
    }
    container->AddEventListener(gameObject());
}

void PagedSwipeContainerItem::OnTouch(const engine::Value& touch) {
    if (FirstFinger(touch))
        mouseHeld = true;
}
void PagedSwipeContainerItem::OnTouchReleaseAnywhere(const engine::Value& touch) {
    if (FirstFinger(touch))
        mouseHeld = false;
}
void PagedSwipeContainerItem::OnTouchRelease(const engine::Value& touch) {
    if (FirstFinger(touch))
        releasedOnMeThisFrame = true;
}
void PagedSwipeContainerItem::OnSwipeCancel(const engine::Value&) { swipeCanceledThisFrame = true; }
void PagedSwipeContainerItem::OnTweenBack() { tweening = false; }

void PagedSwipeContainerItem::LateUpdate() {
    // Waiting until LateUpdate makes the order of release and cancel within a frame unimportant. A
    // tap sets both flags and becomes a click. A finger that leaves the axis sets only the cancel
    // flag while still held, and the drag takes over.
    if (container && swipeCanceledThisFrame && !tweening) {
        if (releasedOnMeThisFrame) {
            gameObject()->SendMessage("OnSwipeContainerItemClick");
        } else if (doDrag && mouseHeld) {
            if (Drag* d = drag.Get()) {
                d->SetEnabled(true);
                d->StartDragging();
            }
        }
    }
    // Cleared even when nothing was done, so a release at the end of a real swipe cannot pair up
    // with a cancel in a later frame.
    swipeCanceledThisFrame = false;
    releasedOnMeThisFrame = false;
}

void PagedSwipeContainerItem::TweenBack(float time) {
    if (tweening)
        return;
    if (Drag* d = drag.Get()) {
        d->StopDragging();
        d->SetEnabled(false);
    }
    // origPosition is local to the original parent, so the parent has to be restored before the
    // move.
    transform()->SetParent(origParent.Get(), true);
    TweenParams params;
    params.time = time;
    params.easeType = engine::EaseType::easeOutCubic;
    params.position = origPosition;
    params.isLocal = true;
    params.onComplete = "OnTweenBack";
    params.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), params.ToHash());
    // Blocks a second return, and any click or pull-out, until the tween reports "OnTweenBack".
    tweening = true;
}

// Does at once what TweenBack does over time, and is ignored while such a tween is running.
void PagedSwipeContainerItem::PutBack() {
    if (tweening)
        return;
    if (Drag* d = drag.Get()) {
        d->StopDragging();
        d->SetEnabled(false);
    }
    transform()->SetParent(origParent.Get(), true);
    transform()->SetLocalPosition(origPosition);
}
