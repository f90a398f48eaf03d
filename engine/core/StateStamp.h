#pragma once
// A process-wide counter of changes to what objects are (layers, enabled flags,
// activation, components added or destroyed, destroy marks, collider shapes). Systems
// that keep derived tables compare it, with Transform::anyChangeStamp for poses, to
// skip re-reading everything when nothing changed.
#include <cstdint>

namespace engine::detail {

uint64_t StateStamp();
void BumpStateStamp();

}  // namespace engine::detail
