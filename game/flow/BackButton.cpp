/*
 * Sends both a tap and a released Escape key through OnTouch, which ignores its argument, so
 * Update can pass an empty Value.
 */
#include "game/flow/BackButton.h"

#include "engine/input/Input.h"
#include "game/flow/TovikBusLoader.h"

void BackButton::OnTouch(const engine::Value& /*touch*/) {
    TovikBusLoader::LoadDrivingGame(true);
}

void BackButton::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape))
        OnTouch(engine::Value());
}

void BackButton::describe(engine::ClassBuilder<BackButton>& b) {
    b.Handler("OnTouch", &BackButton::OnTouch);
}
