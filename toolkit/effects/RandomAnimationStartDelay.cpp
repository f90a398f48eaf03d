/*
 * Stops the object's animation at start and plays it after a random time between minDelay and
 * maxDelay. The delayed call goes by name, so the string given to Invoke has to match the handler
 * registered in describe.
 */
#include "toolkit/effects/RandomAnimationStartDelay.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void RandomAnimationStartDelay::describe(engine::ClassBuilder<RandomAnimationStartDelay>& b) {
    b.Handler("StartAnimation", &RandomAnimationStartDelay::StartAnimation);
}

void RandomAnimationStartDelay::Start() {
    if (engine::Animation* anim = gameObject()->GetComponent<engine::Animation>())
        anim->Stop();
    Invoke("StartAnimation", engine::Random::Range(minDelay, maxDelay));
}

void RandomAnimationStartDelay::StartAnimation() {
    if (engine::Animation* anim = gameObject()->GetComponent<engine::Animation>())
        anim->Play();
}
