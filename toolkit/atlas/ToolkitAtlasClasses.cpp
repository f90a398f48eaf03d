/*
 * Registers the atlas loader's class on each call, but adds the reset of its class-wide state only
 * once, guarded by a local static.
 */
#include "toolkit/atlas/ToolkitAtlasClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "toolkit/atlas/AtlasTextureLoader.h"

void RegisterToolkitAtlasClasses() {
    engine::ClassRegistry::Register<AtlasTextureLoader, engine::Behaviour>("AtlasTextureLoader");
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        engine::ResetRegistry::Add([] { AtlasTextureLoader::ResetClassState(); });
    }
}
