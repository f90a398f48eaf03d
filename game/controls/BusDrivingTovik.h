#pragma once
// The driver figure: hidden while the inside camera is on.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Renderer;
}

class BusDrivingTovik : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Renderer>> renderers;

    void OnInsideCameraToggle(bool on);

    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<BusDrivingTovik>&) {}
};
