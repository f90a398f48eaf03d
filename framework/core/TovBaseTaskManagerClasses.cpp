/*
 * Enters the task manager and the thread manager in the engine's class registry, each under its
 * own class name and paired with engine::Behaviour.
 */
#include "framework/core/TovBaseTaskManagerClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/core/TovBaseTaskManager.h"
#include "framework/core/TovBaseThreadManager.h"

namespace Tov::Base {

void RegisterFrameworkTaskClasses() {
    engine::ClassRegistry::Register<TovBaseTaskManager, engine::Behaviour>("TovBaseTaskManager");
    engine::ClassRegistry::Register<TovBaseThreadManager, engine::Behaviour>("TovBaseThreadManager");
}

}  // namespace Tov::Base
