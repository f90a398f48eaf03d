#pragma once
// Road patches with bus stops (a lay-by, a shelter, the waiting places and a stop
// situation for each direction of travel), and the bus stop that any patch with a
// stop situation can carry.
#include <string>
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

// A stop situation for a bus driving along the patch's Z axis (along +1 north, -1
// south) that pulls it from the road into a lay-by whose centre line is at x = bayX,
// with its stop camera.
StopSituation* AddBaySituation(engine::Transform* patchRoot, const std::string& name, float along,
                               float bayX);

// The bus-stop patches, in creation order (each parked where the road expects it).
std::vector<Patch*> CreateBusStopPatches();

}  // namespace content
