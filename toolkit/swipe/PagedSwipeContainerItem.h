#pragma once
// An item inside a paged strip: a tap that did not become a swipe sends
// "OnSwipeContainerItemClick" to it; a finger that leaves the axis pulls it out with its drag.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

class Drag;
class PagedSwipeContainer;
namespace engine {
class Transform;
}

class PagedSwipeContainerItem : public engine::Behaviour {
public:
    engine::Ref<PagedSwipeContainer> container;
    bool mouseHeld = false;
    engine::Ref<Drag> drag;
    engine::Vector3 origPosition{0};
    engine::Ref<engine::Transform> origParent;
    bool tweening = false;
    bool doDrag = true;
    bool swipeCanceledThisFrame = false;
    bool releasedOnMeThisFrame = false;

    void TweenBack(float time);
    void PutBack();

    void OnTouch(const engine::Value& touch);
    void OnTouchRelease(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    void OnSwipeCancel(const engine::Value& sender);
    void OnTweenBack();

    void Start() override;
    void LateUpdate() override;
    static void describe(engine::ClassBuilder<PagedSwipeContainerItem>& b);
};
