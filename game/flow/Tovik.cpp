/*
 * Plays the character's two clips in sequence: the bus's arrival starts the waving, and a timer as
 * long as that clip then starts the cheering and tells this object's listeners. Because the timer
 * drives the sequence, a missing clip or Animation only gives a length of 0, and the done message
 * is still sent.
 */
#include "game/flow/Tovik.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/SplashBus.h"
#include "toolkit/SceneObjectHelper.h"

namespace {
constexpr float kCrossFade = 0.2f;

// Makes `name` the current clip and cross-fades to it; its length, or 0 without it.
float CrossFadeTo(engine::Animation* anim, const char* name) {
    if (!anim)
        return 0.0f;
    engine::AnimationClipPtr clip = anim->GetClip(name);
    if (!clip) {
        engine::Debug::LogWarning(std::string("Tovik: no clip \"") + name + "\"");
        return 0.0f;
    }
    anim->SetClip(clip);
    anim->CrossFade(name, kCrossFade);
    return clip->length();
}
}  // namespace

void Tovik::describe(engine::ClassBuilder<Tovik>& b) {
    b.Handler("OnPositionReached", &Tovik::OnPositionReached)
        .Handler("PlayWaving", &Tovik::PlayWaving)
        .Handler("DispatchAnimDoneMessage", &Tovik::DispatchAnimDoneMessage);
}

void Tovik::Start() {
    _anim = gameObject()->GetComponent<engine::Animation>();
    _bus = SceneObjectHelper::FindObjectByType<SplashBus>();
    // The game object is registered, not the method, so the message finds OnPositionReached
    // through the name given in describe.
    if (SplashBus* bus = _bus.Get())
        bus->AddEventListener(gameObject());
    else
        engine::Debug::LogError("Tovik: no SplashBus in the scene");
}

void Tovik::PlayWaving() {
    const float length = CrossFadeTo(_anim.Get(), "waving");
    // The delay runs from the start of the cross-fade, so the 0.2 s of blending is part of the
    // waving time.
    Invoke("DispatchAnimDoneMessage", length);
}

void Tovik::DispatchAnimDoneMessage() {
    CrossFadeTo(_anim.Get(), "happy_cheering");
    DispatchMessage("WavingAnimDone");
}
