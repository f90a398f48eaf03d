/*
 * Makes a splash animal cheer once after a random delay and then go over to its waiting clip.
 * Start draws the delay, looks up the optional sound child and launches the coroutine, which waits
 * for scene loading to end before it counts the delay. A missing animation, clip or sound child
 * skips just its own part.
 */
#include "game/flow/SplashAnimals.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "toolkit/audio/AudioVolumeControl.h"

namespace {
// Makes `name` the current clip and plays it; its length, or 0 without it.
float PlayClip(engine::Animation* anim, const char* name) {
    if (!anim)
        return 0.0f;
    engine::AnimationClipPtr clip = anim->GetClip(name);
    if (!clip)
        return 0.0f;
    anim->SetClip(clip);
    anim->Play(name);
    return clip->length();
}
}  // namespace

void SplashAnimals::describe(engine::ClassBuilder<SplashAnimals>& b) {
    // CheerRoutine passes this same string to Invoke, so a rename must change both places.
    b.Handler("PlayIdleAnimation", &SplashAnimals::PlayIdleAnimation)
        .Handler("PlayYeahSound", &SplashAnimals::PlayYeahSound);
}

void SplashAnimals::Start() {
    delay = engine::Random::Range(rang.x, rang.y);
    // Without this child both references stay unset and the cheer is silent.
    if (engine::Transform* child = transform()->Find("SoundYeah")) {
        _yeahSound = child->gameObject()->GetComponent<engine::AudioSource>();
        _volumeController = child->gameObject()->GetComponent<AudioVolumeControl>();
    }
    StartCoroutine(CheerRoutine());
}

engine::Routine SplashAnimals::CheerRoutine() {
    while (engine::SceneManager::isLoadingScene()) co_await engine::NextFrame{};
    // Counted from the end of loading, so a slow load does not use up the delay.
    co_await engine::Seconds{delay};
    const float length = PlayClip(gameObject()->GetComponent<engine::Animation>(), "happy_cheer");
    PlayYeahSound();
    // Waits for the cheer to finish; when there was no clip the length is 0, so the idle clip is
    // due without a wait.
    Invoke("PlayIdleAnimation", length);
}

void SplashAnimals::PlayYeahSound() {
    // The volume is drawn before Play, so the sound starts at its new level.
    if (AudioVolumeControl* control = _volumeController.Get())
        control->SetRelativeVolume(engine::Random::Range(0.3f, 0.5f));
    if (engine::AudioSource* s = _yeahSound.Get())
        s->Play();
}

void SplashAnimals::PlayIdleAnimation() {
    PlayClip(gameObject()->GetComponent<engine::Animation>(), "waiting");
}
