#pragma once
// A sign for one kind of place (bus stops, service buildings, or every other stop): a
// happy face while the bus may pull in, a sad one when it drove past, a blinking light,
// and a tap that pulls the bus in.
#include <memory>
#include <vector>

#include "game/situations/StopSign.h"

class BusStopSign : public engine::Behaviour {
public:
    using State = stop_sign::State;
    enum class Kind : int32_t { BusStop = 0, NormalStop = 1, ServiceBuilding = 2 };
    static constexpr float kBlinkSeconds = 0.7f;

    State state = State::Out;
    engine::Ref<engine::Animation> animation;
    std::shared_ptr<engine::AnimationClip> inClip;
    std::shared_ptr<engine::AnimationClip> outClip;
    engine::Ref<StopSituation> currentStopSituation;
    bool clicked = false;
    engine::Ref<engine::Renderer> happyFace;
    engine::Ref<engine::Renderer> sadFace;
    Kind kind = Kind::BusStop;
    engine::Ref<engine::Renderer> light;
    engine::Ref<engine::AudioSource> signFall;
    engine::Ref<engine::AudioSource> signFlip;

    // The kind of sign that serves a situation of this type.
    static Kind KindOf(const StopSituation* situation);

    void OnBusTouch(StopSituation* situation);
    void OnBusLeave(StopSituation* situation);
    void OnBusDrivingIn(StopSituation* situation);
    void OnTouch(const engine::Value& touch);
    void TryAnimate(bool animateIn);
    void ToggleBlinking(bool on);
    void SwitchLight();
    void SetFace(bool happy);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<BusStopSign>& b);

private:
    std::vector<engine::Ref<StopSituation>> subscribed_;
};
