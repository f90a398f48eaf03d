#pragma once

// Registers the road's component classes (patches, markers, buildings) and the resets
// of their class-wide state.
void RegisterRoadClasses();
