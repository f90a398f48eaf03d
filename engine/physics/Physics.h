#pragma once
// Project-wide physics settings and scene queries. Queries see every transform change
// made so far (they sync poses first); the simulation sees them at the next step.
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Closest hit. Lengths above kInfiniteRayLength (or infinite) are cut to it; a NaN
    // length, a NaN ray or a zero direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfiniteRayLength, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfiniteRayLength, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfiniteRayLength,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteRayLength,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // One hit per collider, nearest first (equal distances in collider creation order).
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfiniteRayLength, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfiniteRayLength,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer collision matrix (symmetric); layers outside 0..31 log an error.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Surfaces closer than this count as touching for collision contacts.
    static float defaultContactOffset();
    static void SetDefaultContactOffset(float offset);  // values <= 0 log an error and are ignored
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool queriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool hit);

    // Pushes transform changes to the physics world now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace engine
