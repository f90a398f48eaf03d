#pragma once

// Registers the toolkit's drag components.
void RegisterToolkitDragClasses();
