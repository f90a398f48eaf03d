/*
 * Registers the test-mode components with the engine's class registry under their string names,
 * each with its base class, and then the controls template. It has to run before anything looks up
 * these names or that template, as TovBaseTestMode does when it loads its overlay.
 */
#include "framework/testmode/TestModeClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "framework/testmode/TovBaseTestMode.h"
#include "framework/testmode/TovBaseTestModeButton.h"
#include "framework/testmode/TovBaseTestModeControls.h"
#include "framework/testmode/TovBaseTestModeTierSelector.h"

namespace Tov::Base::TestMode {

void RegisterFrameworkTestModeClasses() {
    engine::ClassRegistry::Register<TovBaseTestMode, engine::Behaviour>("TovBaseTestMode");
    engine::ClassRegistry::Register<Services::TovBaseTestModeControls, engine::Behaviour>(
        "TovBaseTestModeControls");
    engine::ClassRegistry::Register<Services::TovBaseTestModeButton, engine::Button>("TovBaseTestModeButton");
    engine::ClassRegistry::Register<Services::TovBaseTestModeTierSelector, engine::Behaviour>(
        "TovBaseTestModeTierSelector");
    Services::RegisterTovBaseTestModeControlsTemplate();
}

}  // namespace Tov::Base::TestMode
