/*
 * Creates the helper objects that FlowScenes puts into the splash screen ahead of the menu itself:
 * the messenger, the framework handler, the ads handler and the playtime tracker.
 */
#include "content/flow/FrameworkBridgeContent.h"

#include "content/ads/AdsContent.h"
#include "engine/core/GameObject.h"
#include "game/flow/GamePlaytimeTracker.h"
#include "game/flow/IntroSceneMessenger.h"
#include "game/flow/TovFrameworkHandler.h"

namespace content {

engine::GameObject* AddFrameworkBridge() {
    engine::GameObject* messenger = engine::GameObject::Create("IntroSceneMessenger");
    messenger->AddComponent<IntroSceneMessenger>();
    engine::GameObject* handler = engine::GameObject::Create("TovFrameworkHandler");
    handler->AddComponent<TovFrameworkHandler>();
    AdsContent::AddAdsSceneHandler();
    // Kept for the whole run; a later menu's copy removes itself.
    engine::GameObject::Create("GamePlaytimeTracker")->AddComponent<GamePlaytimeTracker>();
    // Just the framework handler's object is returned; the splash screen builder ignores it.
    return handler;
}

}  // namespace content
