#pragma once
// Carries a colour and a frame number, both animated by clips, over to a toolkit sprite.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Sprite;
class AnimatedSprite;
}  // namespace engine

class SpritePropertyAnimator : public engine::Behaviour {
public:
    engine::Color color = engine::Color::white();
    float spriteAnimationFrame = -1;
    engine::Color lastColor = engine::Color(0, 0, 0, 0);
    int lastFrame = -1;
    engine::Ref<engine::Sprite> sprite;
    engine::Ref<engine::AnimatedSprite> animatedSprite;

    void Start() override;
    void LateUpdate() override;
    static void describe(engine::ClassBuilder<SpritePropertyAnimator>&) {}
};
