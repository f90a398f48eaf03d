#pragma once

// Registers the atlas loader and the reset of its class-wide state.
void RegisterToolkitAtlasClasses();
