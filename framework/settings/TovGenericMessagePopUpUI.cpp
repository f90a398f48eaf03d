/*
 * Passes button presses on as events and decides nothing itself; the pop-up that subscribed does
 * the closing. The same handlers can also be reached by name through the class registry.
 */
#include "framework/settings/TovGenericMessagePopUpUI.h"

#include "engine/core/ClassRegistry.h"

void TovGenericMessagePopUpUI::OneButtonPopUpBtnPressed() {
    OnOneButtonPopUpBtnPressed.Raise();
}

void TovGenericMessagePopUpUI::TwoButtosPopUpBtnOnePressed(bool isButtonOnePressed) {
    OnTwoButtonsPopUpBtnOnePressed.Raise(isButtonOnePressed);
}

void TovGenericMessagePopUpUI::TwoButtosPopUpBtnOnePressedMessage(const engine::Value& value) {
    TwoButtosPopUpBtnOnePressed(value.AsBool());
}

void TovGenericMessagePopUpUI::describe(engine::ClassBuilder<TovGenericMessagePopUpUI>& b) {
    b.Handler("OneButtonPopUpBtnPressed", &TovGenericMessagePopUpUI::OneButtonPopUpBtnPressed);
    // The name leads to the adapter, which unpacks the engine::Value into the bool that the public
    // method takes.
    b.Handler("TwoButtosPopUpBtnOnePressed", &TovGenericMessagePopUpUI::TwoButtosPopUpBtnOnePressedMessage);
}
