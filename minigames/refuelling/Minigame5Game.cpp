/*
 * Runs the refuelling scene as a chain of named messages from the bus, the pump and the gauge,
 * which do not call one another here. Awake finds the three and signs up as their listener, and
 * Start sends the bus off. Its arrival opens the pump, the connected hose enables the buttons, and
 * a press of the right fuel starts the gauge. The full gauge closes the pump, celebrates and,
 * after a pause, leads back to the driving game.
 */
#include "minigames/refuelling/Minigame5Game.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "game/flow/TovikBusLoader.h"
#include "minigames/refuelling/EmptyBus.h"
#include "minigames/refuelling/GasPump.h"
#include "minigames/refuelling/LevelBar.h"

// Messages and delayed calls find their method by these strings, so a name here must match the
// text given to Invoke, CancelInvoke or DispatchMessage, as "OnTankFullOfGas" does in LevelBar.
void Minigame5Game::describe(engine::ClassBuilder<Minigame5Game>& b) {
    b.Handler("OnPositionReached", &Minigame5Game::OnPositionReached)
        .Handler("OnPipeConnected", &Minigame5Game::OnPipeConnected)
        .Handler("OnGasSelected", &Minigame5Game::OnGasSelected)
        .Handler("OnFillingCorrectGas", &Minigame5Game::OnFillingCorrectGas)
        .Handler("OnStopFilling", &Minigame5Game::OnStopFilling)
        .Handler("OnTankFullOfGas", &Minigame5Game::OnTankFullOfGas)
        .Handler("OnPipeUnplug", &Minigame5Game::OnPipeUnplug)
        .Handler("FillBus", &Minigame5Game::FillBus)
        .Handler("EndGame", &Minigame5Game::EndGame);
}

void Minigame5Game::Awake() {
    bus = GetComponentInChildren<EmptyBus>(true);
    bar = GetComponentInChildren<LevelBar>(true);
    pump = GetComponentInChildren<GasPump>(true);
    if (!bus || !bar || !pump)
        engine::Debug::LogError("Minigame5Game: needs an EmptyBus, a LevelBar and a GasPump among its children");
    if (bus)
        bus->AddEventListener(gameObject());
    if (bar)
        bar->AddEventListener(gameObject());
    if (pump)
        pump->AddEventListener(gameObject());
    if (engine::Transform* p = transform()->Find("pump_point"))
        busMovePoint = p->position();
    else
        engine::Debug::LogError("Minigame5Game: no child \"pump_point\"");
    if (engine::Transform* s = transform()->Find("SoundApplaud"))
        applaudSound = s->gameObject()->GetComponent<engine::AudioSource>();
    if (engine::Transform* fx = transform()->Find("FX/Confitti"))
        for (auto* p : fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            confetti.emplace_back(p);
}

void Minigame5Game::Start() {
    if (bus)
        bus->MoveTo(busMovePoint);
    engine::Shader::WarmupAllShaders();
}

void Minigame5Game::OnPositionReached() {
    if (pump)
        pump->StartService();
}

void Minigame5Game::OnPipeConnected() {
    if (!pump)
        return;
    pump->ActivateAllGasButtons();
    pump->EnlightButtons();
}

void Minigame5Game::OnGasSelected(const engine::Value&) {
    if (pump)
        pump->LightOffButtons();
}

// The gauge starts at once, while the happy face waits 0.25 s as a pending call that OnStopFilling
// can still cancel.
void Minigame5Game::OnFillingCorrectGas() {
    Invoke("FillBus", kFillBusDelay);
    if (bar)
        bar->StartFilling();
}

// Once the bar is full a release changes nothing, so the bus is not made sad after success. Before
// that, letting go after 0.1 s only cancels the pending FillBus, while letting go after 1 s finds
// it already run and turns the bus sad.
void Minigame5Game::OnStopFilling() {
    if (!bar || bar->IsFull())
        return;
    // A press shorter than the happy delay leaves the face as it was.
    if (IsInvoking("FillBus"))
        CancelInvoke("FillBus");
    else if (bus)
        bus->TurnSad();
    bar->StopFilling();
}

void Minigame5Game::OnTankFullOfGas() {
    if (applaudSound)
        applaudSound->Play();
    for (auto& p : confetti)
        if (p)
            p->Play();
    if (pump)
        pump->StopService();
    Invoke("EndGame", kEndDelay);
}

void Minigame5Game::OnPipeUnplug() {
    if (pump)
        pump->DeactivateGasButtons();
}

void Minigame5Game::FillBus() {
    if (bus)
        bus->TurnHappy();
}

void Minigame5Game::EndGame() {
    TovikBusLoader::LoadDrivingGame(false);
}
