#pragma once

// Registers the scene-flow classes (loader, driving controller, back buttons) and the
// resets of their class-wide state and of the world store.
void RegisterFlowClasses();
