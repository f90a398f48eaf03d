#pragma once

// Registers the driving controls, the driving cameras and the cockpit toys, and the
// resets of their class-wide instances.
void RegisterControlClasses();
