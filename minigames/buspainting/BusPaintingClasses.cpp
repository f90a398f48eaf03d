/*
 * Enters the nine classes of the painting minigame in the class registry under fixed names; unlike
 * the vehicle registration it adds no reset callback.
 */
#include "minigames/buspainting/BusPaintingClasses.h"

#include "engine/core/ClassRegistry.h"
#include "minigames/buspainting/ColorPot.h"
#include "minigames/buspainting/DragRotateBus.h"
#include "minigames/buspainting/EndPaintingButton.h"
#include "minigames/buspainting/Minigame6Main.h"
#include "minigames/buspainting/PaintingCanvas.h"
#include "minigames/buspainting/PosterAnimationHandler.h"
#include "minigames/buspainting/PosterMagnet.h"
#include "minigames/buspainting/PosterTearingArea.h"
#include "minigames/buspainting/PotsManager.h"

void RegisterBusPaintingClasses() {
    using engine::ClassRegistry;
    // The second template argument names the base class: ColorPot derives from
    // DispatchingBehaviour and sends messages, while DragRotateBus derives straight from
    // engine::Behaviour. Changing a class's base means changing it here too.
    ClassRegistry::Register<ColorPot, DispatchingBehaviour>("ColorPot");
    ClassRegistry::Register<PotsManager, engine::Behaviour>("PotsManager");
    ClassRegistry::Register<PaintingCanvas, DispatchingBehaviour>("PaintingCanvas");
    ClassRegistry::Register<EndPaintingButton, DispatchingBehaviour>("EndPaintingButton");
    ClassRegistry::Register<PosterTearingArea, DispatchingBehaviour>("PosterTearingArea");
    ClassRegistry::Register<PosterAnimationHandler, DispatchingBehaviour>("PosterAnimationHandler");
    ClassRegistry::Register<PosterMagnet, DispatchingBehaviour>("PosterMagnet");
    ClassRegistry::Register<DragRotateBus, engine::Behaviour>("DragRotateBus");
    ClassRegistry::Register<Minigame6Main, engine::Behaviour>("Minigame6Main");
}
