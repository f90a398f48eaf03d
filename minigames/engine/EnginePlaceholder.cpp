/*
 * Tweens the object's colour to fully transparent white over half a second.
 */
#include "minigames/engine/EnginePlaceholder.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

void EnginePlaceholder::Fadeout() {
    engine::Tween::ColorTo(gameObject(), engine::Color(1, 1, 1, 0), kFadeTime);
}
