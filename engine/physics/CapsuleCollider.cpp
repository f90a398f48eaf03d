/*
 * Capsule setters that write through MutableShape(), so every accepted value, even an unchanged
 * one, marks the shape for a rebuild.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    MutableShape().center = center;
}
void CapsuleCollider::SetRadius(float radius) {
    MutableShape().radius = std::fabs(radius);
}
void CapsuleCollider::SetHeight(float height) {
    MutableShape().height = std::fabs(height);
}

void CapsuleCollider::SetDirection(int direction) {
    // Checked before MutableShape() is called, so a rejected axis leaves both the shape and its
    // version untouched.
    if (direction < 0 || direction > 2) {
        Debug::LogError(ToString() + ": capsule direction " + std::to_string(direction) +
                        " is not 0, 1 or 2");
        return;
    }
    MutableShape().direction = direction;
}

}  // namespace engine
