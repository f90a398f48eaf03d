/*
 * Lays out active children in one pass: it measures the stack, picks the starting offset from the
 * alignment, then anchors each child to the parent's top left corner and moves a cursor down past
 * it. Since this runs in every LateUpdate, positions set on the children by hand are overwritten.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::SetLayoutVertical() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self)
        return;
    const Rect area = self->rect();
    const float innerWidth = area.width - static_cast<float>(padding.left + padding.right);
    const float innerHeight = area.height - static_cast<float>(padding.top + padding.bottom);

    std::vector<RectTransform*> children;
    for (Transform* c : transform()->children())
        if (c->gameObject()->activeSelf())
            if (auto* rt = c->GetComponent<RectTransform>())
                children.push_back(rt);

    float total = 0;
    // Spacing goes between children only, so the first one adds none.
    for (size_t i = 0; i < children.size(); ++i) total += children[i]->rect().height + (i ? spacing : 0.0f);
    const int row = AnchorRow(childAlignment), column = AnchorColumn(childAlignment);
    // The cursor is the distance down from the top edge. With height 200, padding 10 above and
    // below, two children of 40 and spacing 10, the total is 90 and a middle row starts at 10 +
    // (180 - 90) / 2 = 55.
    float cursor = static_cast<float>(padding.top) + (row == 0   ? 0.0f
                                                      : row == 1 ? (innerHeight - total) * 0.5f
                                                                 : innerHeight - total);
    for (RectTransform* rt : children) {
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({0, 1});
        if (childControlWidth && childForceExpandWidth)
            rt->SetSizeDelta({innerWidth, rt->sizeDelta().y});
        Rect r = rt->rect();
        float free = innerWidth - r.width;
        float x = static_cast<float>(padding.left) + (column == 0 ? 0.0f : column == 1 ? free * 0.5f : free);
        Vector2 pivot = rt->pivot();
        // The anchored position places the pivot, and y points up, hence the minus sign. In the
        // example above, a pivot of 0.5 puts the children at y -75 and -125.
        rt->SetAnchoredPosition({x + r.width * pivot.x, -(cursor + r.height * (1 - pivot.y))});
        cursor += r.height + spacing;
    }
}

}  // namespace engine
