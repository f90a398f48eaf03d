/*
 * Registers TovBase with the engine's class registry as a Behaviour, under its name.
 */
#include "framework/core/RootClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/core/TovBase.h"

namespace Tov::Base {

void RegisterFrameworkRootClasses() {
    engine::ClassRegistry::Register<TovBase, engine::Behaviour>("TovBase");
}

}  // namespace Tov::Base
