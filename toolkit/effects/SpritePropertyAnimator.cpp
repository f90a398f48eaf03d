/*
 * Passes two plain fields, color and spriteAnimationFrame, on to the sprite components, so that
 * changing the fields drives the sprite. LateUpdate compares each with the value last applied and
 * acts on a difference; the components are looked up once, in Start.
 */
#include "toolkit/effects/SpritePropertyAnimator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sprite2d/AnimatedSprite.h"
#include "engine/sprite2d/Sprite.h"
#include "engine/sprite2d/SpriteAnimation.h"

void SpritePropertyAnimator::Start() {
    sprite = gameObject()->GetComponent<engine::Sprite>();
    animatedSprite = gameObject()->GetComponent<engine::AnimatedSprite>();
}

void SpritePropertyAnimator::LateUpdate() {
    if (color != lastColor) {
        if (engine::Sprite* s = sprite.Get())
            s->SetColor(color);
        lastColor = color;
    }
    if (spriteAnimationFrame == static_cast<float>(lastFrame))
        return;
    engine::AnimatedSprite* animated = animatedSprite.Get();
    engine::Debug::Log("animatedSprite " + (animated ? animated->ToString() : std::string("null")));
    if (!animated)
        return;
    engine::Debug::Log("setting frame");
    // Drops the fraction towards zero, so 2.9 shows frame 2; the saturating conversion keeps
    // floats beyond the int range from overflowing.
    const int frame = engine::Mathf::SaturatingToInt(std::trunc(spriteAnimationFrame));
    if (const engine::SpriteAnimationClip* clip = animated->CurrentClip()) {
        // Playing from the frame is how the current clip is made to show it.
        animated->PlayFromFrame(clip->name, frame);
        // Stopped so that the clip does not move on by itself.
        animated->Stop();
    }
    lastFrame = frame;
}
