#pragma once
// Editing aid: recomputes the normals of its mesh and records one line per triangle from
// its centre along its mean normal (there is no scene view to draw them in; tools read
// `lines`).
#include <utility>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class MeshNormalDebugger : public engine::Behaviour {
public:
    static constexpr float kLineDuration = 99999.0f;
    std::vector<std::pair<engine::Vector3, engine::Vector3>> lines;

    void Start() override;
    static void describe(engine::ClassBuilder<MeshNormalDebugger>&) {}
};
