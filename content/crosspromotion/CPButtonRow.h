#pragma once
// Lays the active child rectangles of its object out side by side, centred, in sibling
// order (the parents page's row of social buttons). Runs late in the frame, after the
// buttons of that frame were made.
#include "engine/core/Component.h"

namespace content {

class CPButtonRow : public engine::Behaviour {
public:
    float spacing = 24;

    void Arrange();
    void LateUpdate() override { Arrange(); }
};

}  // namespace content
