/*
 * Funnels a tap and the release of Escape into one guarded click, which raises onClick and then
 * asks the bus loader for the splash scene.
 */
#include "game/flow/DrivingGameBackButton.h"

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/flow/TovikBusLoader.h"
#include "toolkit/loader/LoaderSplash.h"

void DrivingGameBackButton::Toggle(bool on) {
    if (auto* r = graphic.Get())
        r->SetEnabled(on);
}

void DrivingGameBackButton::OnTouch(const engine::Value& /*touch*/) {
    Click();
}

void DrivingGameBackButton::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape))
        Click();
}

void DrivingGameBackButton::Click() {
    if (LoaderSplash::IsLoading() || clicked)
        return;
    // Set before the event goes out, so a listener that causes another click is stopped by the
    // check above.
    clicked = true;
    onClick.Raise();
    TovikBusLoader::LoadSplash();
}

void DrivingGameBackButton::describe(engine::ClassBuilder<DrivingGameBackButton>& b) {
    b.Handler("OnTouch", &DrivingGameBackButton::OnTouch);
}
