#pragma once
// One message pop-up at a time, with one or two buttons, made from the packaged templates.
// A request while a pop-up is shown makes no new one: its callback joins the shown pop-up.
// Closing clears the class-wide instance before the callbacks run, so a callback may show
// the next pop-up; a pop-up closes (and calls its callbacks) only once.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TovGenericMessagePopUpUI;

class TovGenericMessagePopUp : public engine::Behaviour {
public:
    static constexpr const char* oneButtonMessagePopUpResourcePath = "TovGenericOneButtonMessagePopUp";
    static constexpr const char* twoButtonsMessagePopUpResourcePath = "TovGenericTwoButtonsMessagePopUp";

    // Called in order of registration; a callback added while they run waits for nothing
    // (the pop-up is closed by then).
    std::vector<std::function<void()>> OnOneButtonMessagePopUpColse;
    std::vector<std::function<void(bool)>> OnTwoButtonMessagePopUpColse;
    bool isActiveAndVisible = false;
    engine::Ref<TovGenericMessagePopUpUI> genericMessagePopUpUI;

    static void Show(const std::string& messageText, const std::string& buttonText,
                     std::function<void()> outcomeCallback);
    static void ShowTwoButton(const std::string& messageText, const std::string& button1Text,
                              const std::string& button2Text, std::function<void(bool)> outcomeCallback);
    // Closes the shown pop-up, if any, as the Escape key does (one-button callbacks only).
    static void Close();
    static bool IsActiveAndVisible();
    // The pop-up shown now, or null.
    static TovGenericMessagePopUp* instance();

    // Escape (the device's back key) closes it while this component is active and enabled.
    void Update() override;

private:
    // The shown pop-up, made from the template when none is shown; null when it cannot be made.
    static TovGenericMessagePopUp* ShownOrMade(const char* resourcePath, const std::string& messageText,
                                               const std::string& button1Text,
                                               const std::string* button2Text);
    void ListenToOneButton();
    void ListenToTwoButtons();
    void OneButtonPressed();
    void TwoButtonsPressed(bool isButtonOnePressed);
    void CloseMessagePopUp(std::optional<bool> isButtonOnePressed);

    bool listensToOneButton_ = false;
    bool listensToTwoButtons_ = false;
};
