/*
 * Reduces the swipe containers' geometry to one axis: colliders become world bounds, the bounds
 * become a low and a high edge, and comparing these gives the shift that closes a gap at an end.
 * The functions keep no state.
 */
#include "toolkit/swipe/SwipeGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace swipe {

float Along(const engine::Vector3& v, bool vertical) { return vertical ? v.y : v.x; }

engine::Vector3 OnAxis(float amount, bool vertical) {
    return vertical ? engine::Vector3(0, amount, 0) : engine::Vector3(amount, 0, 0);
}

// The zero size returned without a collider matters to callers: the paged container takes a
// viewport of no length to have no pages.
engine::Bounds ColliderBounds(engine::GameObject* go) {
    if (!go)
        return {};
    if (auto* collider = go->GetComponent<engine::Collider>())
        return collider->bounds();
    return engine::Bounds(go->transform()->position(), engine::Vector3(0));
}

bool OutOfBounds(engine::GameObject* viewport, engine::GameObject* content, bool vertical, float& correction) {
    const engine::Bounds view = ColliderBounds(viewport);
    const engine::Bounds box = ColliderBounds(content);
    const float viewMin = Along(view.min(), vertical);
    const float viewMax = Along(view.max(), vertical);
    const float contentMin = Along(box.min(), vertical);
    const float contentMax = Along(box.max(), vertical);
    // With a viewport from 0 to 10, content from 3 to 23 gives -3, and content from -16 to 8 gives
    // 2. The low edge is tested first, so it decides when there are gaps at both ends.
    if (contentMin > viewMin) {
        correction = viewMin - contentMin;
        return true;
    }
    if (contentMax < viewMax) {
        correction = viewMax - contentMax;
        return true;
    }
    correction = 0;
    return false;
}

bool RayHitsObject(engine::Camera* camera, const engine::Vector3& screenPoint, engine::GameObject* target) {
    if (!camera || !target)
        return false;
    // Looks through all hits, so a collider in front of the target does not block the touch. A
    // collider on a child object does not count as the target.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(camera->ScreenPointToRay(screenPoint))) {
        engine::Collider* c = hit.collider();
        if (c && c->gameObject() == target)
            return true;
    }
    return false;
}

}  // namespace swipe
