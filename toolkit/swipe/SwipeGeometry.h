#pragma once
// Shared geometry of the swipe containers: the viewport (the container's own collider) and
// the content (the "contentcontainer" child's collider) along one axis.
#include "engine/math/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace swipe {

float Along(const engine::Vector3& v, bool vertical);
engine::Vector3 OnAxis(float amount, bool vertical);
// World bounds of the object's collider (empty bounds at its position without one).
engine::Bounds ColliderBounds(engine::GameObject* go);
// Content min above viewport min: negative correction; content max below viewport max:
// positive correction; else 0 and false.
bool OutOfBounds(engine::GameObject* viewport, engine::GameObject* content, bool vertical, float& correction);
// Whether a ray through the screen point of this camera hits the object's own collider.
bool RayHitsObject(engine::Camera* camera, const engine::Vector3& screenPoint, engine::GameObject* target);

}  // namespace swipe
