/*
 * Shows a message pop-up and routes its closing to the callbacks waiting for it. A request takes
 * the shown pop-up or instantiates a template, adds its callback to the list of its kind and
 * subscribes to the view's matching event. A press, Escape or Close() ends in CloseMessagePopUp,
 * which gives up the class-wide reference, destroys the object and runs one of the two callback
 * lists.
 */
#include "framework/settings/TovGenericMessagePopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/settings/TovGenericMessagePopUpUI.h"

namespace {

// The reset is registered on first use, so that a reference left by one World is not taken for the
// shown pop-up in the next.
engine::Ref<TovGenericMessagePopUp>& InstanceRef() {
    static engine::Ref<TovGenericMessagePopUp> ref;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::ResetRegistry::Add([] { InstanceRef() = nullptr; });
    }
    return ref;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get())
        t->SetText(value);
}

}  // namespace

TovGenericMessagePopUp* TovGenericMessagePopUp::instance() {
    TovGenericMessagePopUp* shown = InstanceRef().Get();
    // A pop-up being destroyed (closed, or its scene unloading) is no longer shown.
    return shown && shown->isActiveAndVisible && !shown->IsDestroying() ? shown : nullptr;
}

bool TovGenericMessagePopUp::IsActiveAndVisible() {
    return instance() != nullptr;
}

// A pop-up already shown is returned as it is: the path and texts of the new request are ignored,
// and the first request's texts and buttons stay.
TovGenericMessagePopUp* TovGenericMessagePopUp::ShownOrMade(const char* resourcePath,
                                                            const std::string& messageText,
                                                            const std::string& button1Text,
                                                            const std::string* button2Text) {
    if (TovGenericMessagePopUp* shown = instance())
        return shown;
    engine::GameObject* go = engine::Templates::Instantiate(resourcePath);
    if (!go)
        return nullptr;  // the engine logged the missing template
    auto* popUp = go->GetComponent<TovGenericMessagePopUp>();
    if (!popUp) {
        engine::Debug::LogError(std::string("TovGenericMessagePopUp: template '") + resourcePath +
                                "' has no TovGenericMessagePopUp");
        // The object was already instantiated, so it is destroyed here; otherwise a pop-up that
        // nothing controls would stay in the scene.
        engine::Destroy(go);
        return nullptr;
    }
    // The reference and the flag go together: instance() reports the pop-up only once both are
    // set, and CloseMessagePopUp returns at once without the flag.
    InstanceRef() = popUp;
    popUp->isActiveAndVisible = true;
    popUp->genericMessagePopUpUI = go->GetComponent<TovGenericMessagePopUpUI>();
    if (TovGenericMessagePopUpUI* ui = popUp->genericMessagePopUpUI.Get()) {
        SetText(ui->messageText, messageText);
        SetText(ui->buttonText, button1Text);
        // Null for a one-button request, whose template has no second label to fill.
        if (button2Text)
            SetText(ui->button2Text, *button2Text);
    }
    return popUp;
}

void TovGenericMessagePopUp::Show(const std::string& messageText, const std::string& buttonText,
                                  std::function<void()> outcomeCallback) {
    TovGenericMessagePopUp* popUp =
        ShownOrMade(oneButtonMessagePopUpResourcePath, messageText, buttonText, nullptr);
    if (!popUp)
        return;
    if (outcomeCallback)
        popUp->OnOneButtonMessagePopUpColse.push_back(std::move(outcomeCallback));
    popUp->ListenToOneButton();
}

void TovGenericMessagePopUp::ShowTwoButton(const std::string& messageText, const std::string& button1Text,
                                           const std::string& button2Text,
                                           std::function<void(bool)> outcomeCallback) {
    TovGenericMessagePopUp* popUp =
        ShownOrMade(twoButtonsMessagePopUpResourcePath, messageText, button1Text, &button2Text);
    if (!popUp)
        return;
    if (outcomeCallback)
        popUp->OnTwoButtonMessagePopUpColse.push_back(std::move(outcomeCallback));
    popUp->ListenToTwoButtons();
}

void TovGenericMessagePopUp::Close() {
    if (TovGenericMessagePopUp* shown = instance())
        shown->CloseMessagePopUp(std::nullopt);
}

// The kind of request, not the template, picks the event to listen to. The flag keeps it at one
// subscription however many requests join the same pop-up.
void TovGenericMessagePopUp::ListenToOneButton() {
    TovGenericMessagePopUpUI* ui = genericMessagePopUpUI.Get();
    if (!ui || listensToOneButton_)
        return;
    listensToOneButton_ = true;
    ui->OnOneButtonPopUpBtnPressed.Add(this, &TovGenericMessagePopUp::OneButtonPressed);
}

void TovGenericMessagePopUp::ListenToTwoButtons() {
    TovGenericMessagePopUpUI* ui = genericMessagePopUpUI.Get();
    if (!ui || listensToTwoButtons_)
        return;
    listensToTwoButtons_ = true;
    ui->OnTwoButtonsPopUpBtnOnePressed.Add(this, &TovGenericMessagePopUp::TwoButtonsPressed);
}

// A pop-up that has served both kinds of request listens to both events. The other subscription is
// dropped before closing, and its flag is cleared with it.
void TovGenericMessagePopUp::OneButtonPressed() {
    if (TovGenericMessagePopUpUI* ui = genericMessagePopUpUI.Get(); ui && listensToTwoButtons_) {
        ui->OnTwoButtonsPopUpBtnOnePressed.Remove(this, &TovGenericMessagePopUp::TwoButtonsPressed);
        listensToTwoButtons_ = false;
    }
    CloseMessagePopUp(std::nullopt);
}

void TovGenericMessagePopUp::TwoButtonsPressed(bool isButtonOnePressed) {
    if (TovGenericMessagePopUpUI* ui = genericMessagePopUpUI.Get(); ui && listensToOneButton_) {
        ui->OnOneButtonPopUpBtnPressed.Remove(this, &TovGenericMessagePopUp::OneButtonPressed);
        listensToOneButton_ = false;
    }
    CloseMessagePopUp(isButtonOnePressed);
}

void TovGenericMessagePopUp::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
        CloseMessagePopUp(std::nullopt);
}

// An empty value means a close without a two-button choice and runs the one-button list; true or
// false runs the two-button list with that value. Escape on a two-button pop-up therefore leaves
// the two-button callbacks uncalled.
void TovGenericMessagePopUp::CloseMessagePopUp(std::optional<bool> isButtonOnePressed) {
    // The object lives until the end of the frame: a second press, Escape or Close() in
    // that frame must neither call the callbacks again nor clear a newer pop-up.
    if (!isActiveAndVisible)
        return;
    isActiveAndVisible = false;
    if (InstanceRef() == this)
        InstanceRef() = nullptr;
    // The callback lists below are members of the object destroyed here; they can still be read
    // because it lives on until the frame ends.
    engine::Destroy(gameObject());
    if (isButtonOnePressed) {
        // The loop walks a copy, because a callback may change the member list, and growing a
        // vector would invalidate the iterators.
        auto callbacks = OnTwoButtonMessagePopUpColse;
        for (auto& callback : callbacks) callback(*isButtonOnePressed);
    } else {
        auto callbacks = OnOneButtonMessagePopUpColse;
        for (auto& callback : callbacks) callback();
    }
}
