#pragma once

// Registers the texture painting engine's classes and the reset of the software
// rasteriser's class-wide state.
void RegisterPaintingClasses();
