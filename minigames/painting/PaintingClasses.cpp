/*
 * Makes the painting components known to the class registry and ties the rasteriser's static state
 * to the reset registry.
 */
#include "minigames/painting/PaintingClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "minigames/painting/LineDrawing.h"
#include "minigames/painting/NativeTextureDrawer.h"
#include "minigames/painting/NativeTextureDrawerCameraHook.h"
#include "minigames/painting/PCTestTextureDrawing.h"
#include "minigames/painting/Painting3D.h"
#include "minigames/painting/SpritePainting.h"

void RegisterPaintingClasses() {
    engine::ClassRegistry::Register<NativeTextureDrawerCameraHook, engine::Behaviour>(
        "NativeTextureDrawerCameraHook");
    engine::ClassRegistry::Register<NativeTextureDrawer, engine::Behaviour>("NativeTextureDrawer");
    engine::ClassRegistry::Register<Painting3D, engine::Behaviour>("Painting3D");
    engine::ClassRegistry::Register<LineDrawing, engine::Behaviour>("LineDrawing");
    engine::ClassRegistry::Register<SpritePainting, DispatchingBehaviour>("SpritePainting");
    // Lasts for the whole process, so a repeated call registers the classes again but doesn't add
    // a second reset.
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        engine::ResetRegistry::Add([] { PCTestTextureDrawing::ResetClassState(); });
    }
}
