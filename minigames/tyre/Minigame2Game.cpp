/*
 * Runs the tyre scene as a chain of steps in which each part reports back and the controller
 * starts the next. The bandage comes first; its OnNextStep brings in the pump, whose connected
 * message turns the handle on, and TireRepaired sends the pump away again. Parts reach the
 * controller in two ways: by messages, for which it adds its game object as listener and names
 * handlers in describe, and by OnNextStep events, which it removes in OnDestroy.
 */
#include "minigames/tyre/Minigame2Game.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/flow/TovikBusLoader.h"
#include "game/scenery/TovikHand.h"
#include "minigames/tyre/Bandage.h"
#include "minigames/tyre/FlatTire.h"
#include "minigames/tyre/Pump.h"
#include "toolkit/drag/Drag.h"

void Minigame2Game::describe(engine::ClassBuilder<Minigame2Game>& b) {
    b.Handler("BandageTaken", &Minigame2Game::BandageTaken)
        .Handler("OnHoverHole", &Minigame2Game::OnHoverHole)
        .Handler("OnPumpPipeConnected", &Minigame2Game::OnPumpPipeConnected)
        .Handler("OnPumpPipeDisconnected", &Minigame2Game::OnPumpPipeDisconnected)
        .Handler("TireRepaired", &Minigame2Game::TireRepaired)
        .Handler("EndStep", &Minigame2Game::EndStep);
}

// Searches below each child in turn, so an Animation on the controller's own object is not
// considered; null when no child has one.
engine::Animation* Minigame2Game::SceneAnimation() const {
    for (engine::Transform* child : transform()->children())
        if (auto* a = child->gameObject()->GetComponentInChildren<engine::Animation>(true))
            return a;
    return nullptr;
}

void Minigame2Game::Awake() {
    flateTire = GetComponentInChildren<FlatTire>(true);
    if (FlatTire* t = flateTire.Get())
        t->AddEventListener(gameObject());
    else
        engine::Debug::LogError("Minigame2Game: no FlatTire among the children");
    hand = GetComponentInChildren<TovikHand>(true);
}

void Minigame2Game::Start() {
    StartBandageStep();
}

void Minigame2Game::OnDestroy() {
    if (Bandage* b = bandage.Get())
        b->OnNextStep.Remove(this, &Minigame2Game::StartPumpStep);
    if (Pump* p = pump.Get())
        p->OnNextStep.Remove(this, &Minigame2Game::EndStep);
}

void Minigame2Game::StartBandageStep() {
    bandage = GetComponentInChildren<Bandage>(true);
    Bandage* b = bandage.Get();
    if (!b) {
        engine::Debug::LogError("Minigame2Game: no Bandage among the children");
        return;
    }
    engine::Debug::Log("Bandage step starts");
    b->OnNextStep.Add(this, &Minigame2Game::StartPumpStep);
    b->AddEventListener(gameObject());
    if (auto* drag = b->GetComponent<Drag>())
        drag->overrideCamera = GetComponentInChildren<engine::Camera>(true);
    TovikHand* h = hand.Get();
    if (!h) {
        engine::Debug::LogError("Minigame2Game: no TovikHand among the children");
        return;
    }
    if (engine::Transform* anchor = h->transform()->Find("Sprite/anchor")) {
        // The world pose is kept while reparenting; zeroing the local position then puts the
        // bandage exactly on the anchor.
        b->transform()->SetParent(anchor, true);
        b->transform()->SetLocalPosition(engine::Vector3(0));
    }
    h->Show(b->gameObject());
}

void Minigame2Game::BandageTaken() {
    engine::Debug::Log("Bandage taken");
    if (TovikHand* h = hand.Get())
        h->Take();
}

void Minigame2Game::OnHoverHole() {
    engine::Debug::Log("Bandage over the hole");
    if (Bandage* b = bandage.Get())
        b->CoverHole();
}

void Minigame2Game::StartPumpStep() {
    pump = GetComponentInChildren<Pump>(true);
    Pump* p = pump.Get();
    if (!p) {
        engine::Debug::LogError("Minigame2Game: no Pump among the children");
        return;
    }
    engine::Debug::Log("Pump step starts");
    // Listeners must be in place before the pipe connects, as ConnectPipe sets off the message
    // that turns the handle on.
    p->AddEventListener(gameObject());
    p->OnNextStep.Add(this, &Minigame2Game::EndStep);
    ConnectPipeToFlatTire();
}

void Minigame2Game::ConnectPipeToFlatTire() {
    if (Pump* p = pump.Get())
        p->ConnectPipe(flateTire.Get());
}

void Minigame2Game::OnPumpPipeConnected() {
    if (Pump* p = pump.Get())
        p->ActivateHandle();
}

void Minigame2Game::TireRepaired() {
    if (Pump* p = pump.Get()) {
        p->DeactivateHandle();
        // The pump reports back after 1 s and kEndDelay adds 4 s, so the driving game loads about
        // 5 s after the repair.
        p->DisconnectPipe();
    }
}

void Minigame2Game::OnPumpPipeDisconnected() {
    Invoke("EndStep", kEndDelay);
}

void Minigame2Game::EndStep() {
    // Both the delayed call and the pump's OnNextStep lead here; the flag lets only the first one
    // load the driving game.
    if (ended_)
        return;
    ended_ = true;
    TovikBusLoader::LoadDrivingGame(false);
}
