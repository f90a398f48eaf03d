/*
 * Keeps the on/off state and enables the graphic to match, from Awake onwards; clicks take the
 * same path as SetIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get())
        g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    // State and graphic are updated before the event, so listeners already see the new value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !IsInteractable())
        return;
    SetIsOn(!isOn_);
}

}  // namespace engine
