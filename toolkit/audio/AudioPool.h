#pragma once
// Audio sources per clip under one object, at most maxPlaying per clip, each with a
// random pitch. The caller plays the source it gets.
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class AudioPool : public engine::Behaviour {
public:
    int maxPlaying = 6;
    float minPitch = 0.9f;
    float maxPitch = 1.1f;
    // Sources made for each clip, in order of creation.
    std::map<engine::AudioClipPtr, std::vector<engine::Ref<engine::AudioSource>>> clip2list;

    engine::AudioSource* GetSource(const engine::AudioClipPtr& clip);
    // None when every one of the clip's maxPlaying sources plays.
    engine::AudioSource* GetSource(const engine::AudioClipPtr& clip, float rollOfDistance,
                                   engine::AudioRolloffMode rolloffMode);
    void StopAllSounds();
    // Stops the first playing source of the clip; false when none plays.
    bool Stop(const engine::AudioClipPtr& clip);

    static void describe(engine::ClassBuilder<AudioPool>&) {}
};
