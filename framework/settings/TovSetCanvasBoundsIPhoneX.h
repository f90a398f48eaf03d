#pragma once
// Obsolete (use TovSafeAreaScaler): moves its panels' anchors off the notch of an
// 1125-pixel-wide phone screen. Its writes go straight to the engine log.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace Tov::Base {

class TovSetCanvasBoundsIPhoneX : public engine::Behaviour {
public:
    static constexpr int iPhoneXShortEdge = 1125;

    std::vector<engine::Ref<engine::RectTransform>> panelList;
    engine::Rect currentsafeArea;
    engine::Rect lastSafeArea;

    void Awake() override;
    // Its own rectangle's size changes are noticed here, once per frame.
    void LateUpdate() override;
    void OnRectTransformDimensionsChange();

private:
    bool sizeSeen_ = false;
    engine::Vector2 lastSize_{0, 0};
};

}  // namespace Tov::Base
