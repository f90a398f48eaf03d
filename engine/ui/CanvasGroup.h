#pragma once
// Alpha, touch blocking and interactivity for an object and everything below it.
// Groups multiply (alpha) or combine (the two switches: all must allow) up the
// hierarchy until a group that ignores its parents. A disabled group has no effect.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: graphics below are invisible to pointers
    bool ignoreParentGroups = false;

    // The combined effect of the groups on an object and its ancestors.
    static float GroupAlpha(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);
};

}  // namespace engine
