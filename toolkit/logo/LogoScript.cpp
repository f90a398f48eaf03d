/*
 * Checks after each frame's updates whether the clip has stopped, then loads the main scene;
 * LoadMain can also be called by name.
 */
#include "toolkit/logo/LogoScript.h"

#include "engine/animation/Animation.h"
#include "engine/core/Scene.h"

void LogoScript::describe(engine::ClassBuilder<LogoScript>& b) {
    b.Handler("LoadMain", &LogoScript::LoadMain);
}

void LogoScript::LateUpdate() {
    auto* animation = GetComponent<engine::Animation>();
    // Without an animation the logo counts as finished. A load under way must not be requested
    // again.
    if ((animation && animation->isPlaying()) || engine::SceneManager::isLoadingScene())
        return;
    LoadMain();
}

void LogoScript::LoadMain() {
    engine::SceneManager::LoadScene(MainSceneName);
}
