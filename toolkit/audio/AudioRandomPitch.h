#pragma once
// Gives the audio source beside it a new random pitch whenever playback starts or stops.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class AudioRandomPitch : public engine::Behaviour {
public:
    bool wasPlaying = false;
    float minPitch = 0.9f;
    float maxPitch = 1.1f;

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<AudioRandomPitch>&) {}

private:
    void DrawPitch();
};
