/*
 * Registers TovBaseRuntimeSettings in the engine's class registry under its unqualified name, with
 * engine::Behaviour as its base.
 */
#include "framework/deploy/DeployClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/deploy/TovBaseRuntimeSettings.h"

namespace Tov::Deploy {

void RegisterFrameworkDeployClasses() {
    engine::ClassRegistry::Register<Tov::Base::TovBaseRuntimeSettings, engine::Behaviour>(
        "TovBaseRuntimeSettings");
}

}  // namespace Tov::Deploy
