/*
 * Offers two small helpers: a guard against multi-touch taps and a reordering of everything below
 * an object.
 */
#include "crosspromotion/core/CPHelper.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace Tov::CrossPromotion {

bool CPHelper::SingleInputCheck() {
    return engine::Input::touchCount() < 2;
}

namespace {
void Collect(engine::Transform* t, std::vector<engine::Transform*>& out) {
    for (engine::Transform* c : t->children()) {
        out.push_back(c);
        Collect(c, out);
    }
}
}  // namespace

void CPHelper::SortChildren(engine::GameObject* object) {
    if (!object)
        return;
    std::vector<engine::Transform*> all;
    Collect(object->transform(), all);
    // Active z 1, active z 3 and inactive z 5 come out as 3, 1, 5. Ties keep their depth-first
    // order because the sort is stable.
    std::stable_sort(all.begin(), all.end(), [](engine::Transform* a, engine::Transform* b) {
        const bool activeA = a->gameObject()->activeInHierarchy(), activeB = b->gameObject()->activeInHierarchy();
        if (activeA != activeB)
            return activeA;
        return a->localPosition().z > b->localPosition().z;
    });
    // Indices run through the whole list, not per parent. The list was gathered beforehand, so
    // moving siblings cannot disturb the walk.
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->SetSiblingIndex(static_cast<int>(i));
}

}  // namespace Tov::CrossPromotion
