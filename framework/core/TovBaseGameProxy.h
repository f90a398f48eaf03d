#pragma once
// Base for a game's own module proxy under the key "TovGameProxy" (such a proxy always stays
// enabled). The on-screen flag is class-wide.
#include <string>

#include "framework/core/ITovBaseModuleProxy.h"

namespace Tov::Base {

class TovBaseGameProxy : public ITovBaseModuleProxy {
public:
    std::string GetModuleKey() const final;
    void LoadAndInitializeModule() override;
    bool IsModuleOnScreen() const override;

    static void SetIsModuleOnScreen(bool onScreen);

protected:
    TovBaseGameProxy() = default;
};

}  // namespace Tov::Base
