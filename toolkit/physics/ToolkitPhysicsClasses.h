#pragma once

// Registers the toolkit's collider contact forwarders.
void RegisterToolkitPhysicsClasses();
