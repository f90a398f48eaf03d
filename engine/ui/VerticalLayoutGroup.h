#pragma once
// Stacks the active child rectangles from the top down, inside the padding, in
// sibling order. Children keep their own heights; with childControlWidth and
// childForceExpandWidth they take the padded width. Runs in LateUpdate, or on
// SetLayoutVertical().
#include "engine/core/Component.h"
#include "engine/sprite2d/TextAnchor.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayoutGroup : public Behaviour {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childForceExpandWidth = true;

    void SetLayoutVertical();
    void LateUpdate() override { SetLayoutVertical(); }
};

}  // namespace engine
