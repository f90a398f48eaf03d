#pragma once
// The main character's hand: holds out an item at its "Sprite/anchor" child and gives it up.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class GameObject;
class Renderer;
class Transform;
class Animation;
}  // namespace engine

class TovikHand : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> holdingItem;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<engine::Renderer> renderer;
    bool initialized = false;
    engine::Vector3 offset{0};
    engine::Ref<engine::AudioSource> handInSound;
    engine::Ref<engine::AudioSource> pickUpToolFromHand;
    bool isAnimating = false;

    void Show(engine::GameObject* go, const engine::Vector3& itemOffset);
    void Show(engine::GameObject* go);
    // Gives up the held item (it keeps its world pose) and lets the hand's clip run on.
    engine::GameObject* Take();
    void SetVisible(bool on);
    bool IsAnimating() const { return isAnimating; }
    void PlayHandInSound();
    void PlayPickUpToolSound();
    // Animation event: the hand has come in and holds still.
    void OnHandIn();

    void Start() override;

    static void describe(engine::ClassBuilder<TovikHand>& b);

private:
    engine::Animation* Player() const;
    void ShowHeldItem();
};
