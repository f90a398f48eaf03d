/*
 * Helpers that play a sign's in and out clips and turn a tap into a pull-in. The sign state and
 * clicked flag belong to the caller and are passed by reference. PrepareClips comes before
 * Animate, because clips are played by name.
 */
#include "game/situations/StopSign.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/situations/StopSituation.h"
#include "toolkit/AnimationHelper.h"

namespace stop_sign {

void PrepareClips(engine::Animation* animation, const std::shared_ptr<engine::AnimationClip>& in,
                  const std::shared_ptr<engine::AnimationClip>& out) {
    if (!animation)
        return;
    for (const auto& clip : {in, out})
        if (clip) {
            // Removed first so that a clip already on the component is not added twice under one
            // name.
            animation->RemoveClip(clip->name());
            animation->AddClip(clip, clip->name());
        }
    AnimationHelper::SetToPercentage(animation, 0.0f);
}

void PlayClip(engine::Animation* animation, const std::shared_ptr<engine::AnimationClip>& clip, float fade) {
    if (!animation || !clip)
        return;
    if (fade > 0.0f)
        animation->CrossFade(clip->name(), fade, engine::PlayMode::StopAll);
    else
        animation->Play(clip->name(), engine::PlayMode::StopAll);
}

engine::AudioSource* ChildSound(engine::Component* c, const char* name) {
    // Null when the child is missing or has no AudioSource, so callers must check the result.
    engine::Transform* t = c->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}

bool Animate(engine::Component* sign, State& state, bool animateIn, engine::Animation* animation,
             const std::shared_ptr<engine::AnimationClip>& in, const std::shared_ptr<engine::AnimationClip>& out,
             float fade, bool switchCollider) {
    if (switchCollider)
        if (auto* c = sign->GetComponent<engine::Collider>())
            c->SetEnabled(animateIn);
    const State wanted = animateIn ? State::In : State::Out;
    if (state == wanted)
        return false;
    // Changes even when the clip or animation is null: PlayClip then does nothing, yet the result
    // is still true.
    state = wanted;
    PlayClip(animation, animateIn ? in : out, fade);
    return true;
}

bool PullIn(bool& clicked, StopSituation* situation) {
    if (clicked || !situation)
        return false;
    // Set before the pull-in raises its events, so a repeated tap from a handler returns false;
    // the caller must clear it for the next situation.
    clicked = true;
    situation->DriveInBus();
    return true;
}

}  // namespace stop_sign
