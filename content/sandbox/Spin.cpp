/*
 * Turns an object by rate times frame time, about an axis in world space.
 */
#include "content/sandbox/Spin.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace content {

void Spin::Update() {
    transform()->Rotate(axis, degreesPerSecond * engine::Time::deltaTime(), engine::Space::World);
}

}  // namespace content
