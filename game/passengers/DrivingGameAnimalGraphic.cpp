/*
 * Turns each state of the animal into a clip and, at some states, a change of shader and lighting.
 * Start adds the clips, applies the current state and subscribes to state changes; from then on
 * OnControlStateChange picks the clip and passes the state to ToggleLightProbes. A cheer plays its
 * clip and leaves CheerDone to fade to the follow-up later. While the inside look is on, Update
 * keeps the light collector at the animal's offset from the bus.
 */
#include "game/passengers/DrivingGameAnimalGraphic.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/SeatingCamera.h"

using State = DrivingGameAnimal::State;

void DrivingGameAnimalGraphic::describe(engine::ClassBuilder<DrivingGameAnimalGraphic>& b) {
    b.Handler("CheerDone", &DrivingGameAnimalGraphic::CheerDone);
}

engine::Animation* DrivingGameAnimalGraphic::GetAnimation() const {
    return animation.Get();
}

void DrivingGameAnimalGraphic::Start() {
    if (engine::Animation* anim = animation.Get()) {
        anim->SetClip(walkClip);
        // FadeTo asks for a clip by name, so each one must be added under its own name before the
        // first state is applied below.
        for (const ClipPtr& c : {walkClip, sittingClip, holdClip, sitClip, standClip, cheerSit, cheerStand})
            if (c)
                anim->AddClip(c, c->name());
        if (walkClip)
            anim->Play();
    }
    control = GetComponent<DrivingGameAnimal>();
    if (DrivingGameAnimal* c = control.Get()) {
        OnControlStateChange(c);
        c->onAnimalStateChanged.Add(this, &DrivingGameAnimalGraphic::OnControlStateChange);
    }
    ownTransform = transform();
    lightCollector = engine::GameObject::Create(gameObject()->name() + "_LightCollector")->transform();
    if (engine::Animation* anim = animation.Get()) {
        for (engine::Renderer* r : anim->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
            r->material();  // this animal's own copy, so that shader changes stay here
            renderers.emplace_back(r);
        }
    }
    // Until this is set ToggleLightProbes returns at once, so the state applied earlier in Start
    // chooses a clip but leaves the renderers alone.
    renderersCollected = true;
    if (Bus* b = Bus::GetInstance())
        busTransform = b->GetTransform();
}

void DrivingGameAnimalGraphic::OnDestroy() {
    if (DrivingGameAnimal* c = control.Get())
        c->onAnimalStateChanged.Remove(this, &DrivingGameAnimalGraphic::OnControlStateChange);
}

void DrivingGameAnimalGraphic::Update() {
    if (!updateLightCollector)
        return;
    engine::Transform* lc = lightCollector.Get();
    engine::Transform* busT = busTransform.Get();
    // The offset is in world axes, with the turn of the bus left out: an animal at (12, 1, 30) and
    // a bus at (10, 0, 28) put the collector at (2, 1, 2), wherever on the road the bus is.
    if (lc && busT)
        lc->SetPosition(transform()->position() - busT->position());
}

void DrivingGameAnimalGraphic::FadeTo(const ClipPtr& clip, float time) {
    engine::Animation* anim = animation.Get();
    if (!anim || !clip)
        return;
    anim->CrossFade(clip->name(), time, engine::PlayMode::StopAll);
}

void DrivingGameAnimalGraphic::OnControlStateChange(DrivingGameAnimal* animal) {
    // A cheer's delayed fade belongs to the state it began in; left pending, it would replace the
    // clip chosen below.
    CancelInvoke("CheerDone");
    if (!animal)
        return;
    const State s = animal->GetState();
    switch (s) {
        case State::None:
            break;
        case State::Floating:
            if (SeatingCamera* cam = SeatingCamera::GetInstance())
                if (engine::Transform* camT = cam->GetTransform(); camT && ownTransform) {
                    const engine::Vector3 f = camT->position() - ownTransform->position();
                    // A direction of almost no length cannot be normalised, so the body then keeps
                    // its facing.
                    if (engine::Animation* anim = animation.Get(); anim && glm::length(f) > 1e-5f)
                        anim->transform()->SetForward(glm::normalize(f));
                }
            FadeTo(holdClip, 0.2f);
            break;
        case State::FallingToSeat:
        case State::FallingToWait:
            // Undoes the turn towards the camera made while floating.
            if (engine::Animation* anim = animation.Get())
                anim->transform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
            FadeTo(sitClip, 0.0f);
            break;
        case State::InBus: {
            // During the seating game a seated animal cheers first, and CheerDone then brings it
            // to the sitting clip.
            Minigame1Seating* game = Minigame1Seating::GetInstance();
            if (game && game->IsPlaying())
                Cheer(false);
            else
                FadeTo(sittingClip, 0.2f);
            break;
        }
        case State::WalkingOnZebra:
            FadeTo(walkClip, 0.2f);
            break;
        default:
            FadeTo(standClip, 0.2f);
            break;
    }
    ToggleLightProbes(static_cast<int>(s));
}

// States outside the two groups keep the look they find, so an animal that walked into the bus
// stays in the inside look while it waits for a seat or sits.
void DrivingGameAnimalGraphic::ToggleLightProbes(int stateValue) {
    if (!renderersCollected)
        return;
    const auto s = static_cast<State>(stateValue);
    if (s == State::None || s == State::WaitingForBus || s == State::WaitingForZebra) {
        for (auto& ref : renderers)
            if (engine::Renderer* r = ref.Get()) {
                r->useLightProbes = false;
                r->probeAnchor = nullptr;
                if (auto m = r->sharedMaterial())
                    m->SetShader(normalShader);
            }
        updateLightCollector = false;
    } else if (s == State::WalkingIntoBus) {
        for (auto& ref : renderers)
            if (engine::Renderer* r = ref.Get()) {
                r->useLightProbes = true;
                r->probeAnchor = lightCollector;
                // The tint belongs to the inside shader; on the plain one it would paint
                // every animal the same grey.
                if (auto m = r->sharedMaterial(); m && inBusShader != normalShader) {
                    m->SetShader(inBusShader);
                    m->SetColor("_Color", inBusShaderColor);
                }
            }
        updateLightCollector = true;
    }
}

// A standing clip of 1.5 s fades back after 1.3 s, so that the 0.2 s fade ends with the clip; a
// seated one of 1.5 s waits 3 s, the time of two plays, and then fades over 1 s. A missing clip
// counts as 0 s, and the negative standing delay is raised to 0.
void DrivingGameAnimalGraphic::Cheer(bool stand) {
    const ClipPtr& cheer = stand ? cheerStand : cheerSit;
    FadeTo(cheer, 0.2f);
    const float length = cheer ? cheer->length() : 0.0f;
    float delay;
    if (stand) {
        clipAfterCheer = standClip;
        fadeTimeAfterCheer = 0.2f;
        delay = length - 0.2f;
    } else {
        clipAfterCheer = sittingClip;
        fadeTimeAfterCheer = 1.0f;
        delay = 2.0f * length;
    }
    Invoke("CheerDone", delay > 0.0f ? delay : 0.0f);
}

void DrivingGameAnimalGraphic::CheerDone() {
    FadeTo(clipAfterCheer, fadeTimeAfterCheer);
}
