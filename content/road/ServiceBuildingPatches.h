#pragma once
// The road patch with a service building: a driveway off the road to a hall that shows
// the washing, refuelling or painting model, its sign and the building's animal.
class Patch;

namespace content {

Patch* CreateServiceBuildingPatch();

}  // namespace content
