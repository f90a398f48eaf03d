/*
 * Holds the sign's face renderers and the lookup that SetForMinigame walks to switch between them.
 */
#pragma once
// The service building's sign: one face per minigame, one shown at a time.
#include <map>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/flow/MinigameType.h"

namespace engine {
class Renderer;
}

class ServiceBuildingSign : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> paintingRenderer;
    engine::Ref<engine::Renderer> gasRenderer;
    engine::Ref<engine::Renderer> washingRenderer;
    // Empty until BuildMap runs, from Start or the first SetForMinigame; replacing a renderer
    // above afterwards needs another BuildMap.
    std::map<MinigameType, engine::Ref<engine::Renderer>> game2renderer;

    void SetForMinigame(MinigameType game);

    void Start() override;

    static void describe(engine::ClassBuilder<ServiceBuildingSign>&) {}

private:
    void BuildMap();
};
