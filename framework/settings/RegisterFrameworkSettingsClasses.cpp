/*
 * Makes the settings components known to the ClassRegistry under string names, each with Behaviour
 * as its base. The names are plain class names without their namespaces, so a lookup must use them
 * in that form.
 */
#include "framework/settings/RegisterFrameworkSettingsClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "framework/settings/TovGameSettingsController.h"
#include "framework/settings/TovGameSettingsResets.h"
#include "framework/settings/TovGenericMessagePopUp.h"
#include "framework/settings/TovGenericMessagePopUpUI.h"
#include "framework/settings/TovSafeAreaScaler.h"
#include "framework/settings/TovSetCanvasBoundsIPhoneX.h"

void RegisterFrameworkSettingsClasses() {
    // Guarded by its own flag, so calling this function again does not add a second reset.
    Tov::Base::GameSettings::EnsureSettingsResetsRegistered();
    using engine::Behaviour;
    engine::ClassRegistry::Register<Tov::Base::GameSettings::TovGameSettingsController, Behaviour>(
        "TovGameSettingsController");
    engine::ClassRegistry::Register<TovGenericMessagePopUp, Behaviour>("TovGenericMessagePopUp");
    engine::ClassRegistry::Register<TovGenericMessagePopUpUI, Behaviour>("TovGenericMessagePopUpUI");
    engine::ClassRegistry::Register<Tov::Base::TovSafeAreaScaler, Behaviour>("TovSafeAreaScaler");
    engine::ClassRegistry::Register<Tov::Base::TovSetCanvasBoundsIPhoneX, Behaviour>(
        "TovSetCanvasBoundsIPhoneX");
}
