#pragma once
// Build-time companion: a scene component holding the runtime configuration a build step
// edits before it writes the resource "TovBaseRuntimeData".
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "framework/core/TovBaseRuntimeCoreData.h"

namespace Tov::Base {

class TovBaseRuntimeSettings : public engine::Behaviour {
public:
    TovBaseRuntimeCoreData runtimeCoreData;

    static void describe(engine::ClassBuilder<TovBaseRuntimeSettings>&) {}
};

}  // namespace Tov::Base
