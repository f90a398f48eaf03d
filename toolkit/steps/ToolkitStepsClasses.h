#pragma once

// Registers the camera-step sequencer.
void RegisterToolkitStepsClasses();
