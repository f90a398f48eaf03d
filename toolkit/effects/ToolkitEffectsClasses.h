#pragma once

// Registers the toolkit's scene effects.
void RegisterToolkitEffectsClasses();
