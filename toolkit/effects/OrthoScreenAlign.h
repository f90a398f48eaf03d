#pragma once
// Once at start: keeps the object's distance to the left or right screen edge of the
// reference screen it was laid out for.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class OrthoScreenAlign : public engine::Behaviour {
public:
    enum class AlignSide { Left = 0, Right = 1 };

    AlignSide align = AlignSide::Left;
    engine::Ref<engine::Camera> cameraToAlignTo;
    float normalScreenWidth = 1024;
    float normalScreenHeight = 768;

    void Start() override;
    static void describe(engine::ClassBuilder<OrthoScreenAlign>&) {}
};
