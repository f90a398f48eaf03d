#pragma once

// Registers every component class of the studio framework and its packaged templates.
// Templates belong to one world, so this runs for every new world.
void RegisterFrameworkClasses();
