#pragma once

// Registers the toolkit's line trail drawers.
void RegisterToolkitLinesClasses();
