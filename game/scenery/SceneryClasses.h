#pragma once

// Registers the bus face and the other scenery components.
void RegisterSceneryClasses();
