/*
 * Writes the chosen minigame's name into a text mesh on the same object, if there is one, and asks
 * the bus loader for that minigame when touched.
 */
#include "game/flow/MinigameTestButton.h"

#include "engine/sprite2d/TextMesh.h"
#include "game/flow/TovikBusLoader.h"

void MinigameTestButton::Start() {
    if (auto* text = GetComponent<engine::TextMesh>()) {
        text->SetText(MinigameTypeName(minigame));
        text->Commit();
    }
}

void MinigameTestButton::OnTouch(const engine::Value& /*touch*/) {
    TovikBusLoader::LoadMinigame(minigame);
}

void MinigameTestButton::describe(engine::ClassBuilder<MinigameTestButton>& b) {
    b.Handler("OnTouch", &MinigameTestButton::OnTouch);
}
