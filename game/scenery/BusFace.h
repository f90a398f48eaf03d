#pragma once
// The bus's animated face. A mood change plays the old mood's "_out" clip, then the new
// one's "_in" clip, then the mood clip again and again with a random pause between plays.
// The turn operations cross-fade at once and leave pending steps alone.
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "game/scenery/BusState.h"

namespace engine {
class Animation;
}

class BusFace : public engine::Behaviour {
public:
    BusState state = BusState::idle;
    float minInterval = 1.0f;
    float maxInterval = 4.0f;

    BusState State() const { return state; }

    void TurnIdle();
    void TurnHappy();
    void TurnItch();
    void TurnSad();
    void TurnThirsty();
    void TurnLoopHappy();
    void Show();
    void Move();
    void StopAnimation();

    void StartAnimation(BusState newState);
    void StartAnimation(BusState newState, float minInterval, float maxInterval);
    // Delayed steps: "StartAnimation" (entering the state) and "PlayLoopAnimation".
    void StartAnimation();
    void PlayLoopAnimation();

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<BusFace>& b);

private:
    engine::Animation* Player() const;
    void CrossFadeTo(BusState target);
    // Makes the clip the default one, sets its wrap mode and plays it; returns its
    // length, 0 (and an error line) when the face has no such clip.
    float PlayAsCurrent(const std::string& clipName, bool loop);
};
