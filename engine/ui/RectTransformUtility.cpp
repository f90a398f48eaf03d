#include "engine/ui/RectTransformUtility.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(Camera* camera, const Vector2& p) {
    if (camera)
        return camera->ScreenPointToRay({p.x, p.y, 0});
    return Ray({p.x, p.y, -1.0e5f}, Vec3::forward);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& p,
                                                              Camera* camera, Vector3& world) {
    world = Vec3::zero;
    if (!rect || !rect->transform())
        return false;
    // Poses up the hierarchy may be stale (canvases follow the screen and their camera).
    std::array<Vector3, 4> unused;
    rect->GetWorldCorners(unused);
    Transform* t = rect->transform();
    Ray ray = ScreenPointToRay(camera, p);
    Plane plane(t->rotation() * Vec3::back, t->position());
    float enter = 0;
    if (!plane.Raycast(ray, enter))
        return false;
    world = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& p,
                                                              Camera* camera, Vector2& local) {
    local = {0, 0};
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, p, camera, world))
        return false;
    Vector3 l = rect->transform()->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& p,
                                                        Camera* camera) {
    // A rectangle scaled to nothing on either axis covers no point (its inverse pose would
    // map every point onto its pivot).
    if (rect && rect->transform()) {
        const Vector3 scale = rect->transform()->lossyScale();
        if (scale.x == 0.0f || scale.y == 0.0f)
            return false;
    }
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, p, camera, local))
        return false;
    Rect r = rect->rect();
    // Edges count as inside on every side, so that adjacent buttons leave no gap.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* camera, const Vector3& world) {
    if (!camera)
        return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine
