/*
 * Each call creates a new unparented object with an AdsSceneHandler on it and returns it.
 */
#include "content/ads/AdsContent.h"

#include "ads/scheduling/AdsScheduling.h"
#include "engine/core/GameObject.h"

namespace AdsContent {

engine::GameObject* AddAdsSceneHandler() {
    engine::GameObject* o = engine::GameObject::Create("AdsSceneHandler");
    o->AddComponent<AdsSceneHandler>();
    return o;
}

}  // namespace AdsContent
