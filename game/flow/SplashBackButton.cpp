/*
 * Looks each frame for the release of Escape and only then tests the two blocking conditions, so a
 * release that comes while blocked is dropped, not kept for later.
 */
#include "game/flow/SplashBackButton.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/flow/MenuLinks.h"
#include "toolkit/loader/LoaderSplash.h"

void SplashBackButton::Update() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape))
        return;
    if (LoaderSplash::IsLoading() || MenuLinks::FrameworkIsOnScreen())
        return;
    engine::Debug::Log("SplashBackButton: quit");
    engine::Application::Quit();
}
