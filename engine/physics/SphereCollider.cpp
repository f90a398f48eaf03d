/*
 * Writes the sphere's centre and radius through MutableShape, folding a negative radius to
 * positive.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    MutableShape().center = center;
}
void SphereCollider::SetRadius(float radius) {
    MutableShape().radius = std::fabs(radius);
}

}  // namespace engine
