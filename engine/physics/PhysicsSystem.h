#pragma once
// The physics world of one engine World, on Bullet. Obtain it with
// World::Current().System<PhysicsSystem>().
//
// Each fixed step: colliders and bodies are brought up to date with their components
// and transforms, Bullet steps once (stepSimulation(dt, 0)), dynamic bodies write their
// poses back, then contact pairs are read from Bullet's narrowphase manifolds, diffed
// against the previous step and delivered (Exit, then Enter, then Stay) from a snapshot.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsSystem final : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep(float fixedDt) override;
    void OnActivationChanged(GameObject* object) override;
    void OnComponentDestroyed(Component* component) override;

    // Components call these; registering twice is harmless.
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    // A collider was enabled or disabled; pairs of colliders that stopped taking part
    // are dropped at once, without an Exit.
    void LivenessChanged();
    void MarkStructureDirty();
    bool IsSleeping(const Rigidbody* body) const;
    void Sleep(Rigidbody* body);
    void WakeUp(Rigidbody* body);

    // Settings (Physics forwards here).
    Vector3 gravity = {0, -9.81f, 0};
    float defaultContactOffset = 0.01f;
    bool queriesHitTriggers = true;
    bool queriesHitBackfaces = false;
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // Queries, after syncing transforms.
    void SyncTransforms();
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                 RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers, bool firstOnly);

    // For tests: how many Bullet objects are in the world, and current pairs.
    int BulletObjectCount() const;
    int PairCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
