#pragma once
// The developer's control panel of test mode: it reports clicks, test mode decides what
// they do. Built from the template "TovBaseTestModeControls".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/core/ITovBaseInitializable.h"
#include "framework/testmode/TovBaseTestModeData.h"

namespace Tov::Base::TestMode::Services {

class TovBaseTestModeControls : public engine::Behaviour, public ITovBaseInitializable {
public:
    static constexpr const char* ResourceName = "TovBaseTestModeControls";

    engine::Event<> OnClickTestModeToggle;
    engine::Event<> OnClickTestModeCloseButton;
    engine::Event<TovBaseTestModeTierType> OnTierSelected;

    void Initialize() override;
    void EnableControls();
    void DisableControls(bool immediately);
    void DisplayTestMode(const TovBaseTestModeData& data);

    bool IsShownTestModeEnabled() const { return shownTestModeEnabled; }
    TovBaseTestModeTierType ShownTier() const { return shownTier; }

private:
    engine::Routine HideRoutine();

    bool shownTestModeEnabled = false;
    TovBaseTestModeTierType shownTier = TovBaseTestModeTierType::Production;
};

void RegisterTovBaseTestModeControlsTemplate();

}  // namespace Tov::Base::TestMode::Services
