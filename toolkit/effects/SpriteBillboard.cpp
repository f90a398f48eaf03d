/*
 * Turns a sprite to the camera's direction and sets its scale from the height of the view at the
 * sprite's depth, so distance and zoom cancel out. The plane helpers use the object's current
 * forward and position, and so follow the orientation set by the latest LateUpdate.
 */
#include "toolkit/effects/SpriteBillboard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/sprite2d/Sprite.h"
#include "engine/sprite2d/SpriteCollection.h"
#include "toolkit/effects/EffectCamera.h"

namespace {
// A sign of zero counts as positive, so a zero scale axis still gets a size.
float WithSignOf(float magnitude, float sign) { return sign < 0.0f ? -magnitude : magnitude; }
}  // namespace

void SpriteBillboard::Start() { sprite = gameObject()->GetComponent<engine::Sprite>(); }

void SpriteBillboard::LateUpdate() {
    engine::Camera* cam = ChooseEffectCamera(overrideCamera.Get());
    if (!cam)
        return;
    transform()->SetForward(cam->transform()->forward());
    engine::Sprite* s = sprite.Get();
    // Without a sprite or its collection the object still faces the camera, but no size is set.
    if (!s || !s->collection())
        return;
    float halfHeight;
    if (cam->orthographic) {
        halfHeight = cam->orthographicSize;
    } else {
        // In perspective the view grows with depth: a field of view of 60 degrees at depth 10
        // gives tan(30) * 10, about 5.77. The absolute value keeps the size positive behind the
        // camera.
        const float depth = cam->transform()->InverseTransformPoint(transform()->position()).z;
        halfHeight = std::fabs(std::tan(cam->fieldOfView * 0.5f * engine::Mathf::Deg2Rad) * depth);
    }
    const float k = halfHeight * s->collection()->invOrthoSize;
    const engine::Vector3 current = s->scale();
    // The magnitude is replaced and just the sign of the old scale survives, so sizes set
    // elsewhere are overwritten each frame.
    s->SetScale(engine::Vector3(WithSignOf(k, current.x), WithSignOf(k, current.y), WithSignOf(k, current.z)));
}

engine::Plane SpriteBillboard::GetPlane() const {
    return engine::Plane(transform()->forward(), transform()->position());
}

bool SpriteBillboard::RayToPositionInPlane(const engine::Ray& ray, engine::Vector3& point, bool setAsLocal) const {
    float enter = 0;
    if (!GetPlane().Raycast(ray, enter)) {
        // A miss still writes the output, so callers must go by the return value; a zero point can
        // also be a real hit.
        point = engine::Vector3(0);
        return false;
    }
    point = ray.origin + ray.direction * enter;
    // Converts the world hit point into this object's own space.
    if (setAsLocal)
        point = transform()->InverseTransformPoint(point);
    return true;
}

bool SpriteBillboard::ScreenToPositionInPlane(const engine::Vector3& screenPosition, engine::Vector3& point,
                                              bool setAsLocal) const {
    engine::Camera* cam = ChooseEffectCamera(overrideCamera.Get());
    if (!cam) {
        point = engine::Vector3(0);
        return false;
    }
    return RayToPositionInPlane(cam->ScreenPointToRay(screenPosition), point, setAsLocal);
}
