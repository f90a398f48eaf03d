/*
 * Receives this object's contacts as a behaviour and relays them to a list of objects, giving
 * itself as the source of each event.
 */
#pragma once
// Like ColliderEventListener, but every contact travels as one ColliderEvent record
// (Value::AsRecord<ColliderEvent>) that also names this forwarder.
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

class ColliderEventListener2 : public engine::Behaviour {
public:
    // The last entry hears first. Destroyed objects stay listed until a forwarded contact reaches
    // their entry and drops it.
    std::vector<engine::Ref<engine::GameObject>> listeners;

    void AddEventListener(engine::GameObject* listener);
    // Takes out the earliest added entry of the object; one that is not listed changes nothing.
    void RemoveEventListener(engine::GameObject* listener);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void describe(engine::ClassBuilder<ColliderEventListener2>&) {}

private:
    void DispatchCollision(const std::string& message, const engine::Collision& collision);
    void DispatchTrigger(const std::string& message, engine::Collider* collider);
};
