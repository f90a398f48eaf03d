#pragma once
// A control that raises onClick when a pointer is pressed and released on it.
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Left button or finger only, and only while interactable.
    void OnPointerClick(PointerEventData& data) override;
    // Raises onClick as a click would (for code and tests).
    void Press();
};

}  // namespace engine
