#include "framework/testmode/TestModeClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/testmode/TovBaseTestMode.h"
#include "framework/testmode/TovBaseTestModeControls.h"

namespace Tov::Base::TestMode {

void RegisterFrameworkTestModeClasses() {
    engine::ClassRegistry::Register<TovBaseTestMode, engine::Behaviour>("TovBaseTestMode");
    engine::ClassRegistry::Register<Services::TovBaseTestModeControls, engine::Behaviour>("TovBaseTestModeControls");
    Services::RegisterTovBaseTestModeControlsTemplate();
}

}  // namespace Tov::Base::TestMode
