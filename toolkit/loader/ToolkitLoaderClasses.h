#pragma once

// Registers the overlay controllers and the resets of their class-wide state.
// The toolkit's DispatchingBehaviour must be registered first.
void RegisterToolkitLoaderClasses();
