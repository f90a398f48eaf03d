#pragma once
// Road patches with bus stops (a lay-by, a shelter, the waiting places and a stop
// situation for each direction of travel), and the bus stop that any patch with a
// stop situation can carry.
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}
class BusStop;
class Patch;
class StopSituation;

namespace content {

// A bus stop on the patch whose root is `patchRoot`: waiting places at the given
// points (patch frame, facing yaw degrees), the situations it owns, a plain stop sign.
BusStop* AddBusStop(Patch* patch, const std::vector<StopSituation*>& situations,
                    const std::vector<engine::Vector3>& spots, float spotYaw);

// The bus-stop patches, in creation order (each parked where the road expects it).
std::vector<Patch*> CreateBusStopPatches();

}  // namespace content
