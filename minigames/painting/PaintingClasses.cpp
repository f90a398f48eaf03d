#include "minigames/painting/PaintingClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "minigames/painting/PCTestTextureDrawing.h"

void RegisterPaintingClasses() {
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        engine::ResetRegistry::Add([] { PCTestTextureDrawing::ResetClassState(); });
    }
}
