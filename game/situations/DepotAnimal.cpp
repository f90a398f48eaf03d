/*
 * Turns the animal towards the bus on each update, while Wait and Wave switch its scale and clip,
 * and Wait also plays a sound. Both go through PlayOnly, which finds a clip by the name Start
 * registered it under.
 */
#include "game/situations/DepotAnimal.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/vehicles/Bus.h"

void DepotAnimal::Start() {
    if (auto* anim = GetComponent<engine::Animation>())
        for (const auto& clip : {waitingClip, wavingClip})
            if (clip)
                anim->AddClip(clip, clip->name());
    ownTransform = transform();
    if (Bus* b = Bus::GetInstance())
        busTransform = b->GetTransform();
}

void DepotAnimal::Update() {
    engine::Transform* busT = busTransform.Get();
    if (!busT)
        return;
    // Closer than a thousandth of a unit there is no usable direction to look in, so the last
    // rotation stays.
    if (glm::length(busT->position() - transform()->position()) > 1e-3f)
        transform()->LookAt(busT->position());
}

void DepotAnimal::PlayOnly(const std::shared_ptr<engine::AnimationClip>& clip) {
    auto* anim = GetComponent<engine::Animation>();
    if (anim && clip)
        anim->Play(clip->name(), engine::PlayMode::StopAll);
}

void DepotAnimal::Wait(bool busIncoming) {
    // A roll from 0 to 100 picks the greeting: 72 plays happySound, exactly 50 plays yeahSound.
    // The goodbye comes two seconds late instead.
    if (busIncoming) {
        engine::AudioSource* s =
            engine::Random::Range(0.0f, 100.0f) > 50.0f ? happySound.Get() : yeahSound.Get();
        if (s)
            s->Play();
    } else if (engine::AudioSource* bye = byeSound.Get()) {
        bye->PlayDelayed(2.0f);
    }
    transform()->SetLocalScale(engine::Vector3(drivingInScale));
    PlayOnly(waitingClip);
}

void DepotAnimal::Wave() {
    transform()->SetLocalScale(engine::Vector3(normalScale));
    PlayOnly(wavingClip);
}
