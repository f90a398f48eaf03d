#pragma once
// One sign for every kind of stop: its picture chosen by the situation type, a light
// that blinks while it is shown, and a tap that pulls the bus in.
#include <map>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "game/situations/StopSign.h"
#include "game/situations/StopSituation.h"

struct SituationSignUV {
    StopSituation::SituationType type = StopSituation::SituationType::Normal;
    float x = 0.0f;
    float y = 0.0f;
};

class NewBusStopSign : public engine::Behaviour {
public:
    using State = stop_sign::State;
    static constexpr float kBlinkSeconds = 0.7f;

    std::vector<SituationSignUV> uvs;
    std::map<StopSituation::SituationType, SituationSignUV> type2uv;
    State state = State::Out;
    engine::Ref<engine::Animation> animation;
    std::shared_ptr<engine::AnimationClip> inClip;
    std::shared_ptr<engine::AnimationClip> outClip;
    engine::Ref<StopSituation> currentStopSituation;
    bool clicked = false;
    engine::Ref<engine::AudioSource> signFall;
    engine::Ref<engine::AudioSource> signFlip;
    engine::Ref<engine::Renderer> light;
    engine::MaterialPtr material;
    engine::Vector3 origLightScale{1.0f};

    void OnBusTouch(StopSituation* situation);
    void OnBusLeave(StopSituation* situation);
    void OnBusDrivingIn(StopSituation* situation);
    void OnTouch(const engine::Value& touch);
    void TryAnimate(bool animateIn);
    void ToggleBlinking(bool on);
    void SwitchLight();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<NewBusStopSign>& b);
};
