/*
 * Holds a body's state between physics steps: the setters clean their input and store it, forces
 * either change the velocity at once or add to sums for the next step, and pose changes wait as
 * pending values. Calls that should rouse the body set wake_, and the physics system, a friend of
 * the class, reads these fields. Registration, sleeping and structural changes go to that system
 * directly.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
PhysicsSystem* SystemIfAny() {
    World* world = World::CurrentOrNull();
    return world ? world->FindSystem<PhysicsSystem>() : nullptr;
}
// NaN and both infinities become 0, as do negative values, so the step never computes with them.
float NonNegative(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}
}  // namespace

// Unregisters here as well as in OnDestroy, so the system keeps no pointer to a body that dies
// without that call. The world may already be gone by then.
Rigidbody::~Rigidbody() {
    if (PhysicsSystem* system = SystemIfAny())
        system->Unregister(this);
}

void Rigidbody::Awake() {
    World::Current().System<PhysicsSystem>().Register(this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsSystem* system = SystemIfAny())
        system->Unregister(this);
}

void Rigidbody::SetMass(float mass) {
    // The lower bound keeps the divisions by mass_ in AddForce finite; NaN or infinity falls back
    // to 1.
    mass_ = std::isfinite(mass) ? std::max(mass, 1e-7f) : 1.0f;
    massDirty_ = true;
}

void Rigidbody::SetIsKinematic(bool on) {
    if (on == isKinematic_)
        return;
    isKinematic_ = on;
    // A kinematic body follows its transform, so leftover velocity must not return when it becomes
    // dynamic again.
    if (on) {
        velocity_ = Vec3::zero;
        angularVelocity_ = Vec3::zero;
    }
    wake_ = true;
    if (PhysicsSystem* system = SystemIfAny())
        system->MarkStructureDirty();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = NonNegative(drag);
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = NonNegative(drag);
}
void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = NonNegative(radiansPerSecond);
}
void Rigidbody::SetConstraints(int flags) {
    constraints_ = flags & FreezeAll;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    wake_ = true;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    wake_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // Divided by the mass at the time of the call: 10 on a mass of 2 adds 5, and a later
            // SetMass does not rescale it.
            pendingAcceleration_ += force / mass_;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
    wake_ = true;
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // The class holds no inertia, so torques and torque impulses are queued undivided in
            // separate sums.
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            pendingTorqueImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocity_ += torque;
            break;
    }
    wake_ = true;
}

Vector3 Rigidbody::position() const {
    return pendingPosition_ ? *pendingPosition_ : transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return pendingRotation_ ? *pendingRotation_ : transform()->rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    pendingPosition_ = p;
    // One flag serves both position and rotation, so the latest call decides how both pending
    // values are applied.
    pendingIsMove_ = false;
    wake_ = true;
}

void Rigidbody::SetRotation(const Quaternion& q) {
    pendingRotation_ = glm::normalize(q);
    pendingIsMove_ = false;
    wake_ = true;
}

void Rigidbody::MovePosition(const Vector3& p) {
    pendingPosition_ = p;
    pendingIsMove_ = true;
    wake_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    pendingRotation_ = glm::normalize(q);
    pendingIsMove_ = true;
    wake_ = true;
}

void Rigidbody::Sleep() {
    velocity_ = Vec3::zero;
    angularVelocity_ = Vec3::zero;
    wake_ = false;
    sleepRequested_ = true;
    if (World* world = World::CurrentOrNull())
        world->System<PhysicsSystem>().Sleep(this);
}

bool Rigidbody::IsSleeping() const {
    if (PhysicsSystem* system = SystemIfAny())
        return system->IsSleeping(this);
    return sleepRequested_;
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    wake_ = true;
    if (PhysicsSystem* system = SystemIfAny())
        system->WakeUp(this);
}

}  // namespace engine
