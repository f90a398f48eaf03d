/*
 * Runs the life of a foam patch as a chain of clips and timers. Appear plays a clip whose end
 * event starts a self-renewing puff timer, and Disappear plays another whose end event stops the
 * timer, tells the listeners and destroys the object. With no Animation the end handlers are
 * called directly, so the chain still completes.
 */
#include "minigames/washing/Bubbles.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

void Bubbles::describe(engine::ClassBuilder<Bubbles>& b) {
    b.Handler("EmitBubbles", &Bubbles::EmitBubbles)
        .Handler("OnAppearComplete", &Bubbles::OnAppearComplete)
        .Handler("OnDisappearComplete", &Bubbles::OnDisappearComplete);
}

void Bubbles::Awake() {
    animatedSprite = GetComponentInChildren<engine::Animation>(true);
    particleSystem = GetComponentInChildren<engine::ParticleSystem>(true);
}

void Bubbles::Appear() {
    if (engine::Animation* a = animatedSprite.Get())
        a->Play(kAppear);
    else
        OnAppearComplete();
}

// A patch may be rinsed while still popping up; a late end event must not start the timer then.
void Bubbles::OnAppearComplete() {
    if (!disappearing)
        ScheduleEmit();
}

void Bubbles::ScheduleEmit() {
    // A whole number of seconds from 1 up to, not including, 2.
    Invoke("EmitBubbles", static_cast<float>(engine::Random::Range(1, 2)));
}

void Bubbles::EmitBubbles() {
    if (particleSystem)
        particleSystem->Emit(1);
    ScheduleEmit();
}

// The flag lets repeated rinse hits through once, so the patch is reported and counted a single
// time.
void Bubbles::Disappear() {
    if (disappearing)
        return;
    disappearing = true;
    if (engine::Animation* a = animatedSprite.Get())
        a->Play(kDisappear);
    else
        OnDisappearComplete();
}

void Bubbles::OnDisappearComplete() {
    CancelInvoke();
    DispatchMessage("OnBubblesDisappear");
    engine::Destroy(gameObject());
}
