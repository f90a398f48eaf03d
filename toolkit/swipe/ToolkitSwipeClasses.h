#pragma once

// Registers the swipe containers.
void RegisterToolkitSwipeClasses();
