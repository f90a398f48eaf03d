#pragma once
// Conversions between screen points and rectangles. A null camera means the
// rectangle is on an overlay canvas (world units are screen pixels).
#include "engine/math/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The camera's ray through the point; without a camera, a ray along +Z from far
    // behind the point.
    static Ray ScreenPointToRay(Camera* camera, const Vector2& screenPoint);
    // Where the ray through the point meets the rectangle's plane. False when it
    // does not (parallel, or behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Camera* camera, Vector3& worldPoint);
    // The same point in the rectangle's local space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             Camera* camera = nullptr);
    static Vector2 WorldToScreenPoint(Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine
