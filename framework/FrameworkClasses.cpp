/*
 * Runs the registration function of every framework module in turn, so a caller setting up a world
 * needs a single call. It holds no state and does no registration itself; the modules' own
 * functions do that work.
 */
#include "framework/FrameworkClasses.h"

#include "framework/analytics/AnalyticsClasses.h"
#include "framework/cache/CacheClasses.h"
#include "framework/core/RootClasses.h"
#include "framework/core/TovBaseTaskManagerClasses.h"
#include "framework/deploy/DeployClasses.h"
#include "framework/fetch/FetchClasses.h"
#include "framework/language/LanguageClasses.h"
#include "framework/parentslock/ParentsLockClasses.h"
#include "framework/parentslock/TovParentsLockTemplate.h"
#include "framework/settings/RegisterFrameworkSettingsClasses.h"
#include "framework/settings/TovGenericMessagePopUpTemplates.h"
#include "framework/starter/StarterClasses.h"
#include "framework/testmode/TestModeClasses.h"
#include "framework/tween/TweenClasses.h"

void RegisterFrameworkClasses() {
    Tov::Base::RegisterFrameworkTaskClasses();
    Tov::Base::RegisterFrameworkAnalyticsClasses();
    Tov::Base::WWWSupport::RegisterFrameworkFetchClasses();
    Tov::Base::Caching::RegisterFrameworkCacheClasses();
    Tov::Base::Language::RegisterFrameworkLanguageClasses();
    Tov::Base::Tween::RegisterFrameworkTweenClasses();
    RegisterFrameworkSettingsClasses();
    // The pop-up templates follow the settings classes, and the parents lock template below
    // follows the parents lock classes, so those classes are already registered when their
    // templates are set up. Keep these pairs in order when adding a module.
    RegisterTovGenericMessagePopUpTemplates();
    RegisterFrameworkParentsLockClasses();
    RegisterTovParentsLockTemplate();
    Tov::Starter2::RegisterFrameworkStarterClasses();
    Tov::Deploy::RegisterFrameworkDeployClasses();
    Tov::Base::RegisterFrameworkRootClasses();
    Tov::Base::TestMode::RegisterFrameworkTestModeClasses();
}
