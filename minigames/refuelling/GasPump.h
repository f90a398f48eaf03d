#pragma once
// The petrol pump: its hose and fuel buttons. The first colour pressed is the fuel;
// holding a button of that colour lets fuel flow.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "minigames/refuelling/GasButton.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
}
class Pipe;

class GasPump : public DispatchingBehaviour {
public:
    engine::Ref<Pipe> pipe;
    std::vector<engine::Ref<GasButton>> buttons;
    GasButton::ColorID gasSelected = GasButton::ColorID::none;
    engine::Ref<engine::AudioSource> plugSound;
    engine::Ref<engine::AudioSource> unplugSound;
    bool inService = false;

    void StartService();
    void StopService();
    void ActivateAllGasButtons();
    void DeactivateGasButtons();
    void EnlightButtons();
    void LightOffButtons();
    void NotifyPipeConnected();
    void OnGasButtonPressed(const engine::Value& button);
    void OnGasButtonReleased(const engine::Value& button);

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<GasPump>& b);
};
