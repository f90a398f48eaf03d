#pragma once
// A toolkit sprite that faces the camera late in every frame and keeps a constant size on
// screen (mirrored axes stay mirrored); with helpers that hit its plane.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Sprite;
}  // namespace engine

class SpriteBillboard : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> sprite;
    engine::Ref<engine::Camera> overrideCamera;

    engine::Plane GetPlane() const;
    bool RayToPositionInPlane(const engine::Ray& ray, engine::Vector3& point, bool setAsLocal) const;
    bool ScreenToPositionInPlane(const engine::Vector3& screenPosition, engine::Vector3& point,
                                 bool setAsLocal) const;

    void Start() override;
    void LateUpdate() override;
    static void describe(engine::ClassBuilder<SpriteBillboard>&) {}
};
