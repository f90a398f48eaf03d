/*
 * Registers MaterialStandIn as a Behaviour under its class name, then lets each of the four
 * minigame scenes add itself to the build, so one call covers them.
 */
#include "content/minigames/MinigameScenes.h"

#include "content/minigames/EngineScene.h"
#include "content/minigames/GasScene.h"
#include "content/minigames/MaterialStandIn.h"
#include "content/minigames/TyreScene.h"
#include "content/minigames/WashingScene.h"
#include "engine/core/ClassRegistry.h"

namespace content {

void MinigameScenes::AddToBuild() {
    engine::ClassRegistry::Register<MaterialStandIn, engine::Behaviour>("MaterialStandIn");
    WashingScene::AddToBuild();
    GasScene::AddToBuild();
    TyreScene::AddToBuild();
    EngineScene::AddToBuild();
}

}  // namespace content
