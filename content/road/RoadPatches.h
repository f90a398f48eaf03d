#pragma once
// The road of the driving scene: the building pool and every road patch, each a tile
// of 40 x 40 units (80 for the long straight) with its entries at the middle of the
// tile's edges, so that attached patches always meet on one grid.
#include <vector>

class Patch;
class BuildingPool;

namespace content {

struct RoadContent {
    BuildingPool* pool = nullptr;
    std::vector<Patch*> patches;  // creation order
};

// Registers the building templates, then creates the pool and all patches of the
// driving scene in the scene being built (the patches park themselves at (0, 5000, 0)
// when they start; Patch::PlaceFirst lays the road on the scene's first frame).
RoadContent CreateRoadPatches();

}  // namespace content
