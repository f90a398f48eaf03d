#pragma once
// Passes this object's collision and trigger contacts on to listener objects, as
// messages named like the engine callbacks. Collision contacts carry a shared copy of
// the Collision record (Value::AsRecord<engine::Collision>), trigger contacts the other
// collider.
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

class ColliderEventListener : public engine::Behaviour {
public:
    // In the order added; an object added twice hears twice.
    std::vector<engine::Ref<engine::GameObject>> listeners;

    void AddEventListener(engine::GameObject* listener);
    // Removes the first occurrence only.
    void RemoveEventListener(engine::GameObject* listener);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void describe(engine::ClassBuilder<ColliderEventListener>&) {}

private:
    void DispatchCollision(const std::string& message, const engine::Collision& collision);
    void DispatchTrigger(const std::string& message, engine::Collider* collider);
};
