#pragma once
// The main character on the menu: waves when the bus has arrived, then cheers.
#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Animation;
}
class SplashBus;

class Tovik : public DispatchingBehaviour {
public:
    engine::Ref<engine::Animation> _anim;
    engine::Ref<SplashBus> _bus;

    void OnPositionReached() { PlayWaving(); }
    void PlayWaving();
    void DispatchAnimDoneMessage();

    void Start() override;

    static void describe(engine::ClassBuilder<Tovik>& b);
};
