#pragma once
// A simulated body: every collider on its object and on descendants without a nearer
// body joins it. Its origin is its object's origin (also its centre of mass).
//
// Between steps the component holds the state (velocity, queued forces, pending moves);
// the physics system pushes it before each step and reads it back after. Dynamic bodies
// write their pose to their transform after each step; kinematic ones follow theirs.
#include <optional>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freeze flags (world axes), combinable.
enum RigidbodyConstraints : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // clamped to at least 1e-7
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // Velocity *= 1 / (1 + dt * drag) every step; the same for angularDrag.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // 0 keeps the simulation from ever turning the body.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void SetAngularVelocity(const Vector3& w);

    // Force and Acceleration act over the next step; Impulse and VelocityChange change
    // the velocity at once. All of them wake the body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose in physics: a pending move if any, else its transform's pose.
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleport at the next step; the transform follows after that step.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Moves to the pose during the next step (a kinematic body pushes what it meets).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void Sleep();
    bool IsSleeping() const;
    void WakeUp();

    void Awake() override;
    void OnDestroy() override;

    static void describe(ClassBuilder<Rigidbody>&) {}

private:
    friend class PhysicsSystem;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    int constraints_ = RigidbodyConstraintsNone;

    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};
    bool wake_ = false;            // asked to wake at the next push
    bool sleepRequested_ = false;  // Sleep() before the body existed in physics
    bool massDirty_ = true;
    Vector3 pendingAcceleration_{0};  // Force / mass + Acceleration, for the next step
    Vector3 pendingTorque_{0};
    Vector3 pendingTorqueImpulse_{0};
    Vector3 pendingAngularAcceleration_{0};
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    bool pendingIsMove_ = false;  // MovePosition/MoveRotation rather than a teleport
};

}  // namespace engine
