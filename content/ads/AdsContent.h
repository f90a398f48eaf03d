#pragma once
// The object that makes a scene one where ads appear (the menu and the driving scene; not the
// parental gate, the parents pages or the minigames).
namespace engine {
class GameObject;
}

namespace AdsContent {
engine::GameObject* AddAdsSceneHandler();
}
