#pragma once
// The menu's play button: a tap (unless a framework screen covers the menu) sends the
// teasers out, switches its collider off and starts the drive.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Value.h"

namespace engine {
class AudioSource;
}

class StartButton : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> soundStartButton;  // child "SoundStartButton"

    void OnTouch(const engine::Value& touch);

    void Start() override;

    static void describe(engine::ClassBuilder<StartButton>& b);
};
