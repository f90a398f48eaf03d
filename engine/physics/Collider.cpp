/*
 * Ties a collider to the physics system and records the changes that system has to rebuild for.
 * Shape, trigger and material edits raise shapeVersion_ and the global state stamp, and the same
 * stamp dates the body cached by attachedRigidbody(). Awake and OnEnable register the collider,
 * OnDisable only reports a liveness change, and OnDestroy and the destructor unregister it.
 * bounds() and Raycast() refresh the shape and use the transform as it stands, without waiting for
 * a step.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/StateStamp.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {
// For teardown and disabling, which can run when there is no world or no physics system left to
// tell.
PhysicsSystem* SystemIfAny() {
    World* world = World::CurrentOrNull();
    return world ? world->FindSystem<PhysicsSystem>() : nullptr;
}
}  // namespace

Collider::Collider(ColliderShape::Kind kind) {
    shape_.kind = kind;
}

Collider::~Collider() {
    if (PhysicsSystem* system = SystemIfAny())
        system->Unregister(this);
}

// The version goes up before the caller writes, so call this anew for each edit; a later write
// through a kept reference would go unnoticed.
ColliderShape& Collider::MutableShape() {
    ++shapeVersion_;
    detail::BumpStateStamp();
    return shape_;
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    ++shapeVersion_;
    detail::BumpStateStamp();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    ++shapeVersion_;
    detail::BumpStateStamp();
}

Bounds Collider::bounds() const {
    const_cast<Collider*>(this)->RefreshShape();
    return ShapeGeometry::FromTransform(shape_, *transform()).WorldBounds();
}

Rigidbody* Collider::attachedRigidbody() const {
    // A body found but gone since (freed while it was being destroyed) means a new search:
    // the next body up takes its place.
    if (attachedStamp_ == detail::StateStamp()) {
        // Within one stamp, null with attachedFound_ false is a valid cached answer: the last
        // search reached the root without finding a body.
        Rigidbody* body = attachedBody_.Get();
        if (body || !attachedFound_)
            return body;
    }
    attachedStamp_ = detail::StateStamp();
    attachedBody_ = nullptr;
    attachedFound_ = false;
    for (Transform* t = transform(); t; t = t->parent()) {
        if (Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>()) {
            attachedBody_ = body;
            attachedFound_ = true;
            return body;
        }
    }
    return nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!isActiveAndEnabled())
        return false;
    // NaN compares false with everything, so the range test alone would let it through.
    if (std::isnan(maxDistance) || maxDistance < 0)
        return false;
    if (maxDistance > kInfiniteRayLength)
        maxDistance = kInfiniteRayLength;
    const Vector3 dir = Vec3::Normalized(ray.direction);
    // A NaN or infinity in one coordinate carries into the sum, so a single test covers all three.
    if (dir == Vec3::zero || !std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z))
        return false;
    const_cast<Collider*>(this)->RefreshShape();
    ShapeGeometry::RayHit h;
    bool backfaces = false;
    if (World* world = World::CurrentOrNull())
        backfaces = world->System<PhysicsSystem>().queriesHitBackfaces;
    if (!ShapeGeometry::FromTransform(shape_, *transform())
             .Raycast(ray.origin, dir, maxDistance, backfaces, h))
        return false;
    // Written only after a confirmed hit, so a miss leaves the caller's value as it was.
    hit = RaycastHit{};
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.triangleIndex = h.triangle;
    hit.barycentricCoordinate = h.barycentric;
    hit.textureCoord = h.uv;
    hit.SetCollider(const_cast<Collider*>(this));
    return true;
}

void Collider::Awake() {
    World::Current().System<PhysicsSystem>().Register(this);
}

void Collider::OnEnable() {
    PhysicsSystem& system = World::Current().System<PhysicsSystem>();
    system.Register(this);
    system.LivenessChanged();
}

void Collider::OnDisable() {
    if (PhysicsSystem* system = SystemIfAny())
        system->LivenessChanged();
}

void Collider::OnDestroy() {
    if (PhysicsSystem* system = SystemIfAny())
        system->Unregister(this);
}

}  // namespace engine
