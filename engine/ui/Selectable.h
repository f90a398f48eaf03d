#pragma once
// Base of the controls: an interactable switch that canvas groups can overrule.
#include "engine/core/Component.h"

namespace engine {

class Selectable : public Behaviour {
public:
    bool interactable = true;
    // Enabled, on an active object, interactable, and no canvas group above says no.
    bool IsInteractable() const;
};

}  // namespace engine
