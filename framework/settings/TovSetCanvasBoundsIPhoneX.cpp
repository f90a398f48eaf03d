/*
 * Turns an area in pixels into panel anchors, which are fractions of the screen. LateUpdate
 * watches the size of its own rectangle and, on the first pass and after a change, starts the
 * calculation; the panels are rewritten only when the area differs from the last one applied.
 */
#include "framework/settings/TovSetCanvasBoundsIPhoneX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace Tov::Base {

void TovSetCanvasBoundsIPhoneX::Awake() {
    engine::Debug::LogError("This class is obsolote. Please, use TovSafeAreaScaler instead.");
}

void TovSetCanvasBoundsIPhoneX::LateUpdate() {
    auto* rt = gameObject()->GetComponent<engine::RectTransform>();
    if (!rt)
        return;
    engine::Rect r = rt->rect();
    engine::Vector2 size{r.width, r.height};
    // Without sizeSeen_, a rectangle that starts at 0 by 0 would equal the initial lastSize_ and
    // the first pass would be skipped.
    if (sizeSeen_ && size == lastSize_)
        return;
    sizeSeen_ = true;
    lastSize_ = size;
    OnRectTransformDimensionsChange();
}

void TovSetCanvasBoundsIPhoneX::OnRectTransformDimensionsChange() {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    currentsafeArea.width = width;
    currentsafeArea.height = height;
    // On a screen of 1125 by 2436, y is -88, so the vertical anchors run from -88 / 2436 = -0.036
    // to 2348 / 2436 = 0.964: the panel moves by 88 pixels and keeps its height.
    if (engine::Screen::width() == iPhoneXShortEdge) {
        currentsafeArea.x = 0;
        currentsafeArea.y = -88;
    } else if (engine::Screen::height() == iPhoneXShortEdge) {
        currentsafeArea.x = 88;
        currentsafeArea.y = 0;
    } else {
        currentsafeArea.x = 0;
        currentsafeArea.y = 0;
    }
    if (currentsafeArea == lastSafeArea)
        return;
    for (auto& panelRef : panelList) {
        engine::RectTransform* panel = panelRef.Get();
        if (!panel)
            continue;
        panel->SetAnchorMin({currentsafeArea.x / width, currentsafeArea.y / height});
        panel->SetAnchorMax({(currentsafeArea.x + currentsafeArea.width) / width,
                             (currentsafeArea.y + currentsafeArea.height) / height});
    }
    lastSafeArea = currentsafeArea;
}

}  // namespace Tov::Base
