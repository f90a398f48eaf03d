#pragma once

// Registers the toolkit's audio components and the resets of their class-wide state.
void RegisterToolkitAudioClasses();
