#pragma once
// Base of the collider components. A collider belongs to the nearest Rigidbody on its
// object or an ancestor (all of a body's colliders make one compound body), else it is
// static. It takes part in physics while enabled and active in the hierarchy.
#include <cstdint>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);

    // World-space box around the collider, from its transform as it is now.
    Bounds bounds() const;
    // The nearest Rigidbody on this object or an ancestor, or nullptr.
    Rigidbody* attachedRigidbody() const;

    // Casts against this collider only (also when its layer or trigger flag would hide
    // it from Physics queries). A disabled or inactive collider is never hit, and a ray
    // that starts inside a box, sphere or capsule does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // Geometry as given by the subclass (box, sphere, capsule or mesh).
    const ColliderShape& shape() const { return shape_; }
    // Brings shape() up to date with outside data (a mesh collider's mesh).
    virtual void RefreshShape() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(ClassBuilder<Collider>&) {}

protected:
    explicit Collider(ColliderShape::Kind kind);
    // Subclasses change shape_ through this, so that physics rebuilds the shape.
    ColliderShape& MutableShape();

private:
    friend class PhysicsSystem;
    ColliderShape shape_;
    PhysicMaterial material_;
    bool isTrigger_ = false;
    uint32_t shapeVersion_ = 0;  // bumped on every change physics must rebuild for
    uint32_t contactEpoch_ = 0;  // bumped when the collider's contact pairs are dropped
    // attachedRigidbody() as of a state stamp: parents and components change only with it.
    mutable Ref<Rigidbody> attachedBody_;
    mutable uint64_t attachedStamp_ = 0;
    mutable bool attachedFound_ = false;
};

}  // namespace engine
