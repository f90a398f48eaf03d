#include "content/flow/FrameworkBridgeContent.h"

#include "engine/core/GameObject.h"
#include "game/flow/IntroSceneMessenger.h"
#include "content/ads/AdsContent.h"
#include "game/flow/TovFrameworkHandler.h"

namespace content {

engine::GameObject* AddFrameworkBridge() {
    engine::GameObject* messenger = engine::GameObject::Create("IntroSceneMessenger");
    messenger->AddComponent<IntroSceneMessenger>();
    engine::GameObject* handler = engine::GameObject::Create("TovFrameworkHandler");
    handler->AddComponent<TovFrameworkHandler>();
    AdsContent::AddAdsSceneHandler();
    return handler;
}

}  // namespace content
