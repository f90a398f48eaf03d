#pragma once
// The pop-up's view: its texts and the button events its template binds.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class TovGenericMessagePopUpUI : public engine::Behaviour {
public:
    engine::Event<> OnOneButtonPopUpBtnPressed;
    engine::Event<bool> OnTwoButtonsPopUpBtnOnePressed;

    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Text> button2Text;  // none in the one-button template

    // Bound to the one-button template's button.
    void OneButtonPopUpBtnPressed();
    // Bound to the two-button template's buttons: the first passes true, the second false.
    void TwoButtosPopUpBtnOnePressed(bool isButtonOnePressed);

    static void describe(engine::ClassBuilder<TovGenericMessagePopUpUI>& b);

private:
    // The same by message, with a bool value.
    void TwoButtosPopUpBtnOnePressedMessage(const engine::Value& value);
};
