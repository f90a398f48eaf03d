/*
 * Turns pointer input into dragging: Update reads touch or mouse into the same three flags, Hits
 * decides whether a press starts a drag, and PlanePoint turns the screen position into a point on
 * a level plane. dragging_ carries the drag from one frame to the next, and grabOffset_ holds
 * where the object was gripped. Both screen tests go through the main camera, so without one
 * nothing can be picked up.
 */
#include "content/sandbox/DragMe.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace content {
namespace {

// Slab test of a ray against a box.
bool RayHitsBox(const engine::Ray& ray, const engine::Bounds& box) {
    // Starting at 0 leaves out boxes that lie wholly behind the ray's origin.
    float tMin = 0, tMax = engine::kInfiniteRayLength;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i], d = ray.direction[i];
        const float lo = box.min()[i], hi = box.max()[i];
        // A ray parallel to the slab would divide by zero; it can only hit if it already starts
        // between the two faces.
        if (d == 0) {
            if (o < lo || o > hi)
                return false;
            continue;
        }
        float t1 = (lo - o) / d, t2 = (hi - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        // Narrows the stretch of ray that is inside all slabs so far. If x is crossed from 2 to 3
        // and y from 4 to 5, tMin is 4 and tMax is 3, so the ray misses.
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    return true;
}

}  // namespace

bool DragMe::Hits(const engine::Vector2& screen) const {
    engine::Camera* cam = engine::Camera::main();
    auto* renderer = GetComponent<engine::Renderer>();
    if (!cam || !renderer)
        return false;
    return RayHitsBox(cam->ScreenPointToRay({screen.x, screen.y, 0}), renderer->bounds());
}

std::optional<engine::Vector3> DragMe::PlanePoint(const engine::Vector2& screen) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return std::nullopt;
    engine::Plane plane(engine::Vec3::up, transform()->position());
    engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    float enter = 0;
    if (!plane.Raycast(ray, enter))
        return std::nullopt;
    return ray.GetPoint(enter);
}

void DragMe::Update() {
    bool pressed = false, held = false, released = false;
    engine::Vector2 pos{0};
    if (engine::Input::touchCount() > 0) {
        engine::Touch t = engine::Input::GetTouch(0);
        pos = t.position;
        pressed = t.phase == engine::TouchPhase::Began;
        released = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        held = !pressed && !released;
    } else {
        engine::Vector3 m = engine::Input::mousePosition();
        pos = {m.x, m.y};
        pressed = engine::Input::GetMouseButtonDown(0);
        released = engine::Input::GetMouseButtonUp(0);
        held = engine::Input::GetMouseButton(0) && !pressed;
    }

    if (pressed && Hits(pos)) {
        if (auto p = PlanePoint(pos)) {
            dragging_ = true;
            // Without the offset the object's centre would jump to the pointer on pick-up.
            grabOffset_ = transform()->position() - *p;
            engine::Debug::Log("DragMe: picked up " + gameObject()->name());
        }
    }
    // The release frame moves the object once more, so that it is dropped where the pointer let
    // go.
    if (dragging_ && (held || released)) {
        if (auto p = PlanePoint(pos))
            transform()->SetPosition(*p + grabOffset_);
    }
    if (dragging_ && released) {
        dragging_ = false;
        const engine::Vector3 at = transform()->position();
        char buf[96];
        std::snprintf(buf, sizeof buf, " at (%.2f, %.2f, %.2f)", at.x, at.y, at.z);
        engine::Debug::Log("DragMe: dropped " + gameObject()->name() + buf);
    }
}

}  // namespace content
