#pragma once
// The cross-promotion module as the framework sees it (module key "TovCrosspromotion"):
// loads the scene "CPMain", whose manager loads the pages and announces the module.
#include <map>
#include <string>

#include "framework/core/ITovBaseModuleProxy.h"

namespace Tov::CrossPromotion {

class CPLoader : public Base::ITovBaseModuleProxy {
public:
    static constexpr const char* ModuleKey = "TovCrosspromotion";
    static constexpr const char* MainSceneName = "CPMain";

    void LoadAndInitializeModule() override;
    std::string GetModuleKey() const override { return ModuleKey; }
    bool IsModuleOnScreen() const override { return IsOnScreen(); }

    static bool IsOnScreen();
    // The module is on screen while any source (a teaser tween, a page, the gate it asked
    // for, the loading overlay) says so: one finishing source does not clear the others.
    // Publishes OnModuleOnScreenEvent when the combined value changes.
    static void SetIsModuleOnScreen(const std::string& source, bool value);
    // Clears every source (the manager going away with its scene).
    static void ClearOnScreen();
    static bool IsSceneLoading();

    // Registers the loader with the framework root's proxy classes (order 20).
    static void Register();
};

}  // namespace Tov::CrossPromotion
