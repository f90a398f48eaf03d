#pragma once
// Fits its panels into the screen's safe area; this platform has no notch, so it does nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace Tov::Base {

class TovSafeAreaScaler : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::RectTransform>> panelList;

    void OnRectTransformDimensionsChange() {}
};

}  // namespace Tov::Base
