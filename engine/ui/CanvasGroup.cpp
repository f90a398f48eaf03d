/*
 * Answers what the groups above an object add up to, by folding one field of each group into a
 * running value. The three queries share a single upward walk and differ in the field they
 * combine. A null object or one without groups gets the neutral result: alpha 1, or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Calls f for each enabled group from the object up, until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject* object, F&& f) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled())
                continue;
            f(*g);
            if (g->ignoreParentGroups)
                stop = true;
        }
        // Tested after the whole object is done, so a group that ignores its parents still
        // combines with its siblings on the same object. Two groups of alpha 0.5 there give 0.25.
        if (stop)
            return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allow = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allow = allow && g.blocksRaycasts; });
    return allow;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allow = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allow = allow && g.interactable; });
    return allow;
}

}  // namespace engine
