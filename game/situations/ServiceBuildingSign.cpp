/*
 * Maps each minigame to its face renderer and shows the one asked for while hiding the others.
 */
#include "game/situations/ServiceBuildingSign.h"

#include "engine/render/Renderer.h"
#include "game/situations/ServiceBuilding.h"

void ServiceBuildingSign::BuildMap() {
    game2renderer = {{MinigameType::Painting6, paintingRenderer},
                     {MinigameType::Gas5, gasRenderer},
                     {MinigameType::Washing4, washingRenderer}};
}

void ServiceBuildingSign::Start() {
    BuildMap();
}

void ServiceBuildingSign::SetForMinigame(MinigameType game) {
    // The building may set its sign before the sign has started.
    if (game2renderer.empty())
        BuildMap();
    // Visiting every entry also hides the previous face; a game without an entry leaves no face
    // shown.
    for (auto& [type, ref] : game2renderer) ServiceBuilding::ShowModel(ref.Get(), type == game);
}
