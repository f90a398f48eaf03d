/*
 * Turns sponge hits on the bus into foam patches, then turns the bursting of those patches into a
 * cleaner bus. InitStep must run first: it finds the bus collider and the sponge, subscribes to
 * the sponge's messages and resets the counters. AssertSurfaceTouched adds patches until the limit
 * is passed and ends the step, while OnBubblesDisappear works later, during the rinse, on the same
 * foam list.
 */
#include "minigames/washing/BubbleManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "minigames/washing/Bubbles.h"
#include "minigames/washing/DirtyBus.h"
#include "minigames/washing/Spounge.h"
#include "toolkit/SceneObjectHelper.h"
#include "toolkit/audio/AudioPool.h"

void BubbleManager::describe(engine::ClassBuilder<BubbleManager>& b) {
    b.Handler("AssertSurfaceTouched", &BubbleManager::AssertSurfaceTouched)
        .Handler("OnBubblesDisappear", &BubbleManager::OnBubblesDisappear);
}

void BubbleManager::Awake() {
    sound = GetComponentInChildren<engine::AudioSource>(true);
    audioPool = GetComponentInChildren<AudioPool>(true);
}

void BubbleManager::InitStep() {
    bus = SceneObjectHelper::FindObjectByType<DirtyBus>();
    washableSurface = bus ? bus->GetComponent<engine::Collider>() : nullptr;
    if (!washableSurface)
        engine::Debug::LogError("BubbleManager: the washing bus has no collider");
    engine::Transform* parent = transform()->parent();
    spounge = parent ? parent->gameObject()->GetComponentInChildren<Spounge>(true) : nullptr;
    if (Spounge* s = spounge.Get()) {
        s->AddEventListener(gameObject());
        s->Spawn();
    } else {
        engine::Debug::LogError("BubbleManager: no Spounge beside the foam step");
    }
    foam.clear();
    bubblesCount = 0;
    foamComplete = false;
}

// A hit leaves foam only if the sponge finds no patch too near and the collider hit is that of the
// bus. Once foamComplete is set, further hits are ignored, so the step cannot end twice.
void BubbleManager::AssertSurfaceTouched(const engine::Value& value) {
    auto hit = value.AsRecord<engine::RaycastHit>();
    Spounge* s = spounge.Get();
    if (!hit || !s || foamComplete)
        return;
    if (!s->AssertNoBubblesAround(foam))
        return;
    if (!hit->collider() || hit->collider() != washableSurface.Get())
        return;
    // The face is left alone when it is already idle, so a long rub does not restart its animation
    // on every hit.
    if (bus && bus->GetState() != BusState::idle)
        bus->TurnIdle();
    Bubbles* patch = s->CreateBubbles(hit->point);
    if (!patch)
        return;
    // Without this subscription the patch's burst would not reach OnBubblesDisappear and the rinse
    // count would fall short.
    patch->AddEventListener(gameObject());
    patch->Appear();
    engine::Transform* t = patch->transform();
    t->SetEulerAngles(engine::Vector3(0, 0, engine::Random::Range(0.0f, 360.0f)));
    // Later patches lie in front of earlier ones.
    t->SetPosition(t->position() + engine::Vector3(0, 0, -0.001f * static_cast<float>(foam.size())));
    // As a child of the bus surface, the patch travels with the bus to the next station.
    t->SetParent(washableSurface->transform(), true);
    if (AudioPool* pool = audioPool.Get(); pool && sound && sound->clip())
        if (engine::AudioSource* src = pool->GetSource(sound->clip(), 1.0f, engine::AudioRolloffMode::Linear))
            src->Play();
    foam.emplace_back(patch);
    if (static_cast<int>(foam.size()) > BUBBLES_LIMIT) {
        foamComplete = true;
        engine::Debug::Log("Foam complete: " + std::to_string(foam.size()) + " patches");
        s->Dispose();
        MoveToNextStep();
    }
}

// Dirt falls by 1/40 per burst: after 10 patches the value is 0.75, after 20 it is 0.5. Entries
// are not taken out of foam when patches are destroyed, so its size remains the total that
// bubblesCount has to reach.
void BubbleManager::OnBubblesDisappear() {
    ++bubblesCount;
    if (bus)
        bus->SetCleaningCompletion(1.0f - static_cast<float>(bubblesCount) / BUBBLES_LIMIT);
    if (bubblesCount == static_cast<int>(foam.size()))
        DispatchMessage("OnBubblesCleaningComplete");
}
