#pragma once
// The hidden developer mode: a saved state (on/off and the backend tier) and an overlay of
// developer controls shown only on allowed devices. A device is allowed when its saved
// state has test mode on, or when a permission file on the developers' network holds the
// build's phrase. The permission file's address, port and phrase are build settings; with
// any of them empty no request is made and the device is not allowed.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/core/ITovBaseInitializable.h"
#include "framework/testmode/TovBaseTestModeDataManager.h"
#include "framework/testmode/TovBaseTestModeTierType.h"

namespace Tov::Base::TestMode {

namespace Services {
class TovBaseTestModeControls;
}

class TovBaseTestMode : public engine::Behaviour, public ITovBaseInitializable {
public:
    enum class PermissionStatus { Pending = 0, Allowed = 1, Disallowed = 2 };

    struct PermissionSettings {
        std::string address;
        std::string port;
        std::string phrase;
        bool IsComplete() const { return !address.empty() && !port.empty() && !phrase.empty(); }
    };

    static constexpr const char* baseName = "TovBaseTestMode";
    static constexpr float PermissionRequestTimeout = 6.0f;
    static const std::string& LogTag();

    // The build's settings, or what SetPermissionSettings put in their place for this run.
    static const PermissionSettings& Settings();
    static void SetPermissionSettings(PermissionSettings settings);
    // "http://" + address + ":" + port + "/test_mode.txt?no_cache=".
    static std::string TestModeUrl();
    // The local time in 100-nanosecond ticks since the start of year 1.
    static long long CurrentTicks();

    // Creates the persistent object on first use; does not initialise it.
    static TovBaseTestMode* Instance();

    void Initialize() override;
    bool IsEnabled() const;
    bool IsAllowed() const { return permissionStatus == PermissionStatus::Allowed; }
    TovBaseTestModeTierType TierType() const;
    PermissionStatus Status() const { return permissionStatus; }
    Services::TovBaseTestModeDataManager* DataManager() const { return dataManager.get(); }
    Services::TovBaseTestModeControls* Controls() const;
    void Quit();

    engine::Event<bool> OnTestModeToggled;
    engine::Event<> OnTestModeHidden;

    // The overlay's events.
    void Controls_OnClickTestModeToggle();
    void Controls_OnClickTestModeCloseButton();
    void Controls_OnTierSelected(TovBaseTestModeTierType tierType);

    void OnDestroy() override;
    TovBaseTestMode();
    ~TovBaseTestMode() override;

private:
    void LoadControls();
    engine::Routine StartPermissionRequest();
    void HandleOnPermissionRequestComplete(bool isAllowed);

    PermissionStatus permissionStatus = PermissionStatus::Pending;
    std::unique_ptr<Services::TovBaseTestModeDataManager> dataManager;
    engine::Ref<Services::TovBaseTestModeControls> controls;
    bool initialized = false;
};

}  // namespace Tov::Base::TestMode
