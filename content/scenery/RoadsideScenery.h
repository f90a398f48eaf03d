#pragma once
// Life along the road, added to road patches by their builders with one call each:
// birds on tree tops with their song and a fountain (Trees01), the drawbridge's
// planks, cables and moving water (BoatCrossing01), rainbow lamps in the tunnel.
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace content {

// Birds perched at `perches` (in the patch's frame), the birds' song, and a fountain
// whose spray runs only while it is seen and whose splash is heard near it.
void AddParkLife(engine::Transform* patchRoot, const std::vector<engine::Vector3>& perches,
                 const engine::Vector3& fountain);

// For a patch with the drawbridge leaves "BridgeA" and "BridgeB" and the canal "Water":
// plank clatter on each leaf, a cable from a post on each bank to each leaf's tip,
// scrolling ripples on the water and the water's sound near it.
void AddDrawbridgeScenery(engine::Transform* patchRoot, float bankZ);

// Lamps at `positions` under a ceiling, each a little further round the colour circle.
void AddRainbowLights(engine::Transform* patchRoot, const std::vector<engine::Vector3>& positions);
// Two rows of them along a tunnel's walls (x = +-halfWidth) under its ceiling.
void AddTunnelLights(engine::Transform* patchRoot, float halfLength, float halfWidth, float height);

}  // namespace content
