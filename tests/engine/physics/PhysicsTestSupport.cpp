/*
 * Builds the log lines for contact callbacks and creates the simple collider objects the physics
 * tests share. Both record functions write first and call the hook last, so a hook already finds
 * its own event in the log.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/physics/Collider.h"

namespace physics_test {

using namespace engine;

void ContactRecorder::Record(const std::string& kind, Collider* other) {
    log.push_back(kind + " " + (other ? other->gameObject()->name() : std::string("<none>")));
    if (hook)
        hook(kind, other);
}

void ContactRecorder::RecordCollision(const std::string& kind, const Collision& c) {
    Collider* other = c.collider();
    log.push_back(kind + " " + (other ? other->gameObject()->name() : std::string("<none>")));
    // Trigger events add nothing here, so indices match those of log only while no trigger event
    // has been recorded.
    collisions.push_back(c);
    if (hook)
        hook(kind, other);
}

GameObject* MakeBox(const std::string& name, const Vector3& position, const Vector3& size, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

GameObject* MakeSphere(const std::string& name, const Vector3& position, float radius, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return go;
}

GameObject* MakeFloor(float halfWidth) {
    // Centre -0.5 plus half the height of 1 puts the top at y = 0; a halfWidth of 20 gives a 40 by
    // 40 floor.
    return MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(2 * halfWidth, 1, 2 * halfWidth));
}

}  // namespace physics_test
