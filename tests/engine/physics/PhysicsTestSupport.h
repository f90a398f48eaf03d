#pragma once
// Shared pieces of the physics tests: a component that records every contact callback
// it receives, and builders for common objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/testing/WorldFixture.h"

namespace physics_test {

// Records "TriggerEnter Other", "CollisionStay Other", ... by the other collider's
// object name. An optional hook runs after recording, for handlers that act.
class ContactRecorder : public engine::Behaviour {
public:
    std::vector<std::string> log;
    std::vector<engine::Collision> collisions;  // OnCollision* arguments, in order
    std::function<void(const std::string& kind, engine::Collider* other)> hook;

    void OnTriggerEnter(engine::Collider* other) override { Record("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider* other) override { Record("TriggerStay", other); }
    void OnTriggerExit(engine::Collider* other) override { Record("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override { RecordCollision("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { RecordCollision("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { RecordCollision("CollisionExit", c); }

    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        collisions.clear();
        return out;
    }

private:
    void Record(const std::string& kind, engine::Collider* other);
    void RecordCollision(const std::string& kind, const engine::Collision& c);
};

engine::GameObject* MakeBox(const std::string& name, const engine::Vector3& position,
                            const engine::Vector3& size = engine::Vector3(1), bool trigger = false);
engine::GameObject* MakeSphere(const std::string& name, const engine::Vector3& position, float radius,
                               bool trigger = false);
// A static floor whose top face is at y = 0.
engine::GameObject* MakeFloor(float halfWidth = 20.0f);

}  // namespace physics_test
