/*
 * Runs the petrol pump: plugs and unplugs the hose, locks in the first fuel chosen and turns
 * button messages into filling messages. Awake gathers the pipe and buttons, and Start subscribes
 * to them. StartService announces the connection after a delay, while ActivateAllGasButtons and
 * DeactivateGasButtons switch the colliders together with inService, which gates releases.
 */
#include "minigames/refuelling/GasPump.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "minigames/refuelling/Pipe.h"

// Invoke and the buttons reach these handlers by their strings, so a renamed one must change at
// the sender too.
void GasPump::describe(engine::ClassBuilder<GasPump>& b) {
    b.Handler("NotifyPipeConnected", &GasPump::NotifyPipeConnected)
        .Handler("OnGasButtonPressed", &GasPump::OnGasButtonPressed)
        .Handler("OnGasButtonReleased", &GasPump::OnGasButtonReleased);
}

namespace {
engine::AudioSource* ChildSound(engine::Transform* root, const char* name) {
    engine::Transform* t = root->Find(name);
    return t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}
}  // namespace

void GasPump::Awake() {
    pipe = GetComponentInChildren<Pipe>(true);
    buttons.clear();
    for (GasButton* b : GetComponentsInChildren<GasButton>(true)) buttons.emplace_back(b);
    plugSound = ChildSound(transform(), "SoundPlug");
    unplugSound = ChildSound(transform(), "SoundUnplug");
    gasSelected = GasButton::ColorID::none;
}

void GasPump::Start() {
    if (Pipe* p = pipe.Get())
        p->AddEventListener(gameObject());
    for (auto& b : buttons)
        if (b)
            b->AddEventListener(gameObject());
}

void GasPump::StartService() {
    if (plugSound) {
        // The delay is four samples of the clip, about 0.09 ms at 44100 Hz; a missing clip or a
        // frequency of zero or less falls back to 44100 and keeps the division valid.
        const int frequency = plugSound->clip() ? plugSound->clip()->frequency() : 44100;
        plugSound->PlayDelayed(4.0f / static_cast<float>(frequency > 0 ? frequency : 44100));
    }
    // The result of ConnectUp serves as the delay before OnPipeConnected; without a pipe it is 0.
    const float length = pipe ? pipe->ConnectUp() : 0.0f;
    Invoke("NotifyPipeConnected", length);
}

void GasPump::NotifyPipeConnected() {
    engine::Debug::Log("Hose plugged in");
    DispatchMessage("OnPipeConnected");
}

void GasPump::StopService() {
    if (unplugSound)
        unplugSound->Play();
    if (pipe)
        pipe->Dispose();
    DispatchMessage("OnPipeUnplug");
}

void GasPump::ActivateAllGasButtons() {
    for (auto& b : buttons)
        if (b)
            b->Activate();
    inService = true;
}

void GasPump::DeactivateGasButtons() {
    for (auto& b : buttons)
        if (b)
            b->Deactivate();
    inService = false;
}

void GasPump::EnlightButtons() {
    for (auto& b : buttons)
        if (b)
            b->StartBlinking();
}

void GasPump::LightOffButtons() {
    for (auto& b : buttons)
        if (b)
            b->StopBlinking();
}

void GasPump::OnGasButtonPressed(const engine::Value& value) {
    GasButton* button = value.As<GasButton>();
    if (!button)
        return;
    // The first press fixes the fuel and later ones must match it. After yellow, sent as 1, a red
    // button reports OnFillingWrongGas and returns before the pipe fills or the button lights.
    if (gasSelected == GasButton::ColorID::none) {
        gasSelected = button->colorID;
        engine::Debug::Log(std::string("Fuel chosen: ") + GasColorName(gasSelected));
        DispatchMessage("OnGasSelected", engine::Value(static_cast<int>(gasSelected)));
    } else if (button->colorID != gasSelected) {
        DispatchMessage("OnFillingWrongGas");
        return;
    }
    if (pipe)
        pipe->Filling();
    DispatchMessage("OnFillingCorrectGas");
    button->TurnOnBright();
}

void GasPump::OnGasButtonReleased(const engine::Value& value) {
    // Once the buttons are deactivated, a late release neither stops the pipe nor reaches the
    // listeners.
    if (!inService)
        return;
    GasButton* button = value.As<GasButton>();
    if (pipe)
        pipe->StopFilling();
    if (button)
        button->TurnOffBright();
    DispatchMessage("OnStopFilling");
}
