#pragma once
// A marker: scenes tag the sun's spot with it; it does nothing itself.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class SunSpot : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<SunSpot>&) {}
};
