/*
 * Gives the washing steps one place to move the bus, change its face, fade its dirt and make it
 * shine. Awake looks up the parts by child path or component, and the methods skip whatever was
 * not found, so an incomplete model loses effects but the step logic goes on. Movement is
 * asynchronous: MoveTo starts a tween, its end calls OnArrived, and that passes the signal on to
 * Minigame4Main.
 */
#include "minigames/washing/DirtyBus.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/flow/SaveGame.h"
#include "game/scenery/BusFace.h"
#include "minigames/washing/Minigame4Main.h"
#include "toolkit/TweenParams.h"

using engine::Transform;

void DirtyBus::describe(engine::ClassBuilder<DirtyBus>& b) {
    b.Handler("OnArrived", &DirtyBus::OnArrived).Handler("StopShine", &DirtyBus::StopShine);
}

namespace {
// Logs a missing child but not a child without an AudioSource; the places that play these sounds
// test for null in both cases.
engine::AudioSource* ChildSound(Transform* root, const char* name) {
    Transform* t = root->Find(name);
    if (!t) {
        engine::Debug::LogError(std::string("DirtyBus: no child \"") + name + "\"");
        return nullptr;
    }
    return t->gameObject()->GetComponent<engine::AudioSource>();
}
}  // namespace

void DirtyBus::Awake() {
    game = GetComponentInParent<Minigame4Main>();
    face = GetComponentInChildren<BusFace>(true);
    if (Transform* outside = transform()->Find("3D_ani_bus/3D_bus_outside")) {
        if (auto* r = outside->gameObject()->GetComponent<engine::Renderer>())
            material = r->material();
    } else {
        engine::Debug::LogError("DirtyBus: no child \"3D_ani_bus/3D_bus_outside\"");
    }
    moveSound = ChildSound(transform(), "SoundContainer");
    cleanSound = ChildSound(transform(), "SoundClean");
    // Without this child the list stays empty, and ShineForSeconds is reduced to its sound and
    // timer.
    if (Transform* shine = transform()->Find("Shinny"))
        for (auto* p : shine->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            shinnyParticles.emplace_back(p);
    // The saved texture replaces the material's own only when there is one; otherwise the model
    // keeps its look.
    if (material)
        if (auto texture = SaveGame::GetBusTexture())
            material->SetMainTexture(texture);
}

void DirtyBus::MoveTo(const engine::Vector3& position, float time) {
    if (moveSound)
        moveSound->Play();
    TweenParams p;
    p.position = position;
    p.time = time;
    p.easeType = engine::EaseType::easeInOutCubic;
    // The tween finds its callback by name, so this text must match the handler registered in
    // describe, or the next step would not start on arrival.
    p.onComplete = "OnArrived";
    p.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), p.ToHash());
}

void DirtyBus::OnArrived() {
    if (Minigame4Main* g = game.Get())
        g->gameObject()->SendMessage("OnStartStep");
}

void DirtyBus::Face(BusState state) {
    if (BusFace* f = face.Get())
        f->StartAnimation(state);
}

void DirtyBus::TurnIdle() { Face(BusState::idle); }
void DirtyBus::TurnHappy() { Face(BusState::happy); }
void DirtyBus::TurnItch() { Face(BusState::itch); }
void DirtyBus::TurnSad() { Face(BusState::sad); }
void DirtyBus::TurnThirsty() { Face(BusState::thirsty); }

void DirtyBus::StopCurrentAnimation() {
    if (BusFace* f = face.Get())
        f->StopAnimation();
}

// A bus without a face reports idle, so a caller that turns it idle only when needed, as
// BubbleManager does, has nothing to do.
BusState DirtyBus::GetState() const {
    const BusFace* f = face.Get();
    return f ? f->state : BusState::idle;
}

void DirtyBus::ShineForSeconds(float seconds) {
    for (auto& p : shinnyParticles)
        if (p)
            p->Play();
    Invoke("StopShine", seconds);
    if (cleanSound)
        cleanSound->Play();
}

// Stops the particles only; the clean sound is left to play out.
void DirtyBus::StopShine() {
    for (auto& p : shinnyParticles)
        if (p)
            p->Stop();
}

// The value goes straight into the shader property that blends the dirt, and does nothing if Awake
// found no material.
void DirtyBus::SetCleaningCompletion(float percent) {
    if (material)
        material->SetFloat(kDirtProperty, percent);
}
