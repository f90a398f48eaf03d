#pragma once

// Registers the toolkit's dispatch and touch-input components and the reset of the
// detectors' class-wide state.
void RegisterToolkitInputClasses();
