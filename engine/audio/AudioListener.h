#pragma once
// The ears of the scene: 3D sources are attenuated by their distance to the first enabled
// listener. The global volume and pause apply to every source.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // 0..1 over the whole mix; reset to 1 by a new world.
    static float volume();
    static void SetVolume(float volume);
    // Paused: sources neither advance nor sound (unless they ignore the listener pause).
    static bool pause();
    static void SetPause(bool paused);

    void Awake() override;

    static void describe(ClassBuilder<AudioListener>&) {}
};

}  // namespace engine
