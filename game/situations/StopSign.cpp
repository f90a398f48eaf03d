#include "game/situations/StopSign.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "toolkit/AnimationHelper.h"

namespace stop_sign {

void PrepareClips(engine::Animation* animation, const std::shared_ptr<engine::AnimationClip>& in,
                  const std::shared_ptr<engine::AnimationClip>& out) {
    if (!animation)
        return;
    for (const auto& clip : {in, out})
        if (clip) {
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
    engine::Transform* t = c->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace stop_sign
