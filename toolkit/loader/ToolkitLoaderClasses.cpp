/*
 * Registers the shared overlay class and then the two controllers derived from it, and adds one
 * reset action that clears the class-wide state of both.
 */
#include "toolkit/loader/ToolkitLoaderClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "toolkit/loader/Loader.h"
#include "toolkit/loader/LoaderSplash.h"

void RegisterToolkitLoaderClasses() {
    engine::ClassRegistry::Register<LoaderOverlay, DispatchingBehaviour>("LoaderOverlay");
    engine::ClassRegistry::Register<LoaderSplash, LoaderOverlay>("LoaderSplash");
    engine::ClassRegistry::Register<Loader, LoaderOverlay>("Loader");
    static bool resetsAdded = false;
    // A repeated call must not add the reset action again.
    if (!resetsAdded) {
        resetsAdded = true;
        engine::ResetRegistry::Add([] {
            LoaderSplash::ResetClassState();
            Loader::ResetClassState();
        });
    }
}
