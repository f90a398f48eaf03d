#pragma once
// The faint outline of an engine part at its place; it fades away when the part arrives.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class EnginePlaceholder : public engine::Behaviour {
public:
    static constexpr float kFadeTime = 0.5f;

    void Fadeout();

    static void describe(engine::ClassBuilder<EnginePlaceholder>&) {}
};
