#pragma once
// Contact data passed to OnCollisionEnter/Stay/Exit, seen from the receiving side.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class Collision {
public:
    Collision() = default;
    Collision(Collider* other, const Vector3& relativeVelocity, std::vector<ContactPoint> contacts);

    // The other side of the contact; nullptr once it has been destroyed.
    Collider* collider() const;
    Rigidbody* rigidbody() const;
    // The other body's transform when it has one, else the other collider's.
    Transform* transform() const;
    GameObject* gameObject() const;
    // Velocity of this side minus the other's.
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // Asserts that the index is in range.
    const ContactPoint& GetContact(int index) const;

private:
    Ref<Collider> collider_;
    Vector3 relativeVelocity_{0};
    std::vector<ContactPoint> contacts_;
};

}  // namespace engine
