/*
 * Gathers the active children that have a RectTransform, adds up their widths and gaps, then walks
 * from the left edge and places each by its pivot.
 */
#include "content/crosspromotion/CPButtonRow.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace content {

void CPButtonRow::Arrange() {
    std::vector<engine::RectTransform*> items;
    for (engine::Transform* c : transform()->children())
        if (c->gameObject()->activeSelf())
            if (auto* rt = c->GetComponent<engine::RectTransform>())
                items.push_back(rt);
    float total = 0;
    for (size_t i = 0; i < items.size(); ++i)
        total += items[i]->rect().width + (i ? spacing : 0.0f);
    // Two items 150 wide with spacing 30 make 330, so x starts at -165 and centre pivots land at
    // -90 and 90.
    float x = -total * 0.5f;
    for (engine::RectTransform* rt : items) {
        const float w = rt->rect().width;
        engine::Vector2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition({x + w * rt->pivot().x, p.y});
        x += w + spacing;
    }
}

}  // namespace content
