/*
 * Keeps the on/off flag and the tier in memory, starting as off and Production; nothing here reads
 * or writes storage.
 */
#pragma once
// The saved test-mode state. Only the data manager writes it, through the setter interface.
#include "framework/testmode/TovBaseTestModeTierType.h"

namespace Tov::Base::TestMode::Services {

class ITovBaseTestModeDataSetter {
public:
    virtual ~ITovBaseTestModeDataSetter() = default;
    virtual void SetIsTestModeEnabled(bool value) = 0;
    virtual void SetTestModeTierType(TovBaseTestModeTierType value) = 0;
};

class TovBaseTestModeData : public ITovBaseTestModeDataSetter {
public:
    bool IsTestModeEnabled() const { return isTestModeEnabled; }
    TovBaseTestModeTierType TestModeTierType() const { return testModeTierType; }

private:
    // Private here but public in the interface: a call through ITovBaseTestModeDataSetter
    // compiles, while the same call on a TovBaseTestModeData object does not, so a writer has to
    // ask for the interface.
    void SetIsTestModeEnabled(bool value) override { isTestModeEnabled = value; }
    void SetTestModeTierType(TovBaseTestModeTierType value) override { testModeTierType = value; }

    bool isTestModeEnabled = false;
    TovBaseTestModeTierType testModeTierType = TovBaseTestModeTierType::Production;
};

}  // namespace Tov::Base::TestMode::Services
