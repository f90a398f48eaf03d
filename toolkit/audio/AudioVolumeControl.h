#pragma once
// Sets the volume of the audio source beside it from its own relative volume (which
// it can fade), the class-wide volume of its kind (music or sound) and its ceiling.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AudioVolumeControl : public engine::Behaviour {
public:
    bool isMusic = false;
    float fadeTarget = 1.0f;
    float fadeSpeed = 0.0f;
    float fadeVolume = 1.0f;
    bool fading = false;
    bool destroyAfterFade = false;
    float maxVolume = 1.0f;

    // Every control of that kind applies the new volume at once.
    static void SetSoundVolume(float v);
    static void SetMusicVolume(float v);
    static float getSoundVolume();
    static float getMusicVolume();

    // A running fade goes on from v.
    void SetRelativeVolume(float v);
    float GetRelativeVolume() const { return fadeVolume; }
    // A duration of 0 (or less) sets the target volume at once; the fade then ends
    // in the next frame as any other does.
    void FadeIn(float duration);
    void FadeOut(float duration, bool destroyAfter);

    // Write the source's volume with v as the global factor, each for its own kind only.
    void _setSoundVolume(float v);
    void _setMusicVolume(float v);

    // The started controls, for tests and the global setters.
    static const std::vector<engine::Ref<AudioVolumeControl>>& instances();
    static void ResetClassState();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<AudioVolumeControl>&) {}

private:
    void ApplyBoth();
    void Write(float globalVolume);
    void StartFade(float target, float duration);
};
