/*
 * Box setters that write through MutableShape(), so each call raises the shape version and physics
 * rebuilds the box.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    MutableShape().center = center;
}

void BoxCollider::SetSize(const Vector3& size) {
    MutableShape().size = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
}

}  // namespace engine
