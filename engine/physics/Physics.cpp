/*
 * Static front to the current world's PhysicsSystem: each call looks the system up and passes its
 * arguments on. Settings are stored in that system and not here, so they belong to one world and a
 * new world does not take them over through this class. The ray overloads differ only in how the
 * ray is given and whether a hit is filled in.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
// Looked up on every call and never cached, so calls follow a change of the current world. Callers
// need a current world, unlike the collider's teardown code, which copes without one.
PhysicsSystem& System() {
    return World::Current().System<PhysicsSystem>();
}
}  // namespace

// The null pointer means that no hit details are wanted; range, mask and trigger handling are
// passed on just as in the overload that fills a hit.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return System().Raycast(Ray(origin, direction), maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return System().Raycast(Ray(origin, direction), maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return System().Raycast(ray, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return System().Raycast(ray, maxDistance, layerMask, triggers, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return System().RaycastAll(ray, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return System().RaycastAll(Ray(origin, direction), maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return System().OverlapSphere(center, radius, layerMask, triggers, false);
}

// Passes true where OverlapSphere() passes false and only tests for an empty list, so one match is
// enough. The default masks differ too: a collider on layer 2 is left out here by
// DefaultRaycastLayers, while OverlapSphere() defaults to AllLayers.
bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    return !System().OverlapSphere(center, radius, layerMask, triggers, true).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    System().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return System().GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity() {
    return System().gravity;
}
void Physics::SetGravity(const Vector3& g) {
    System().gravity = g;
}

float Physics::defaultContactOffset() {
    return System().defaultContactOffset;
}
void Physics::SetDefaultContactOffset(float offset) {
    // Written as !(offset > 0) because NaN fails every ordered comparison and would slip past
    // offset <= 0. The second test rejects infinity, and a rejected value leaves the old offset in
    // place.
    if (!(offset > 0) || !std::isfinite(offset)) {
        Debug::LogError("Physics.defaultContactOffset must be positive");
        return;
    }
    System().defaultContactOffset = offset;
}

bool Physics::queriesHitTriggers() {
    return System().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    System().queriesHitTriggers = hit;
}
bool Physics::queriesHitBackfaces() {
    return System().queriesHitBackfaces;
}
// Collider::Raycast() reads this flag as well, so it also governs casts against a single collider.
void Physics::SetQueriesHitBackfaces(bool hit) {
    System().queriesHitBackfaces = hit;
}

void Physics::SyncTransforms() {
    System().SyncTransforms();
}

}  // namespace engine
