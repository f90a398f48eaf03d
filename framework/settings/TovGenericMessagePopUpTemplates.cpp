/*
 * Builds the two pop-up templates in code and registers a builder for each under the path the
 * pop-up asks for. BuildFrame makes the shared canvas, background and panel; the two builders then
 * add buttons with MakeButton, store the labels in the view and bind the clicks to it. From there
 * a click travels through the view's event to the pop-up component on the same root.
 */
#include "framework/settings/TovGenericMessagePopUpTemplates.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "framework/settings/TovGenericMessagePopUp.h"
#include "framework/settings/TovGenericMessagePopUpUI.h"

namespace {

using engine::Vector2;

constexpr int kSortingOrder = 1000;  // above every game canvas
const Vector2 kPanelSize{640, 360};
const Vector2 kButtonSize{240, 80};

// Returns the button for binding and hands its label out through the last parameter, so that the
// caller can store it in the view; the pop-up sets the button's text through that reference.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const Vector2& position,
                           engine::Text*& label) {
    engine::RectTransform* rt = engine::UIBuilder::Rect(name, parent, position, kButtonSize);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.6f, 0.9f, 1});
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    label =
        engine::UIBuilder::Label("Text", rt->transform(), {0, 0}, kButtonSize, 32, engine::Color::white());
    return button;
}

// Everything but the buttons; returns the root, with the view in ui and the panel in panel.
engine::GameObject* BuildFrame(const char* name, TovGenericMessagePopUpUI*& ui, engine::Transform*& panel) {
    engine::GameObject* root = engine::UIBuilder::OverlayCanvas(name, kSortingOrder);
    // The pop-up and its view both sit on the root, because ShownOrMade looks for them with
    // GetComponent on the instantiated object itself.
    root->AddComponent<TovGenericMessagePopUp>();
    ui = root->AddComponent<TovGenericMessagePopUpUI>();

    // Covers the screen so that nothing under the pop-up takes a touch.
    engine::RectTransform* background = engine::UIBuilder::Stretched("Background", root->transform());
    background->gameObject()->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});

    engine::RectTransform* panelRect =
        engine::UIBuilder::Rect("Panel", root->transform(), {0, 0}, kPanelSize);
    panelRect->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color::white());
    panel = panelRect->transform();
    // The message box is 40 units narrower than the panel: 640 - 40 = 600.
    ui->messageText = engine::UIBuilder::Label("MessageText", panel, {0, 50}, {kPanelSize.x - 40, 220}, 28,
                                               engine::Color::black());

    // The buttons get their input through an event system, so one has to exist for the pop-up to
    // be closable by touch.
    engine::UIBuilder::EnsureEventSystem(root->transform());
    return root;
}

engine::GameObject* BuildOneButton() {
    TovGenericMessagePopUpUI* ui = nullptr;
    engine::Transform* panel = nullptr;
    // BuildFrame fills ui and panel, so it has to run before the button is placed on the panel and
    // bound to the view.
    engine::GameObject* root =
        BuildFrame(TovGenericMessagePopUp::oneButtonMessagePopUpResourcePath, ui, panel);
    engine::Text* label = nullptr;
    engine::Button* button = MakeButton("Button", panel, {0, -110}, label);
    ui->buttonText = label;
    // This method takes no argument, as the click event gives none, so it can be bound without a
    // closure.
    button->onClick.Add(ui, &TovGenericMessagePopUpUI::OneButtonPopUpBtnPressed);
    return root;
}

engine::GameObject* BuildTwoButtons() {
    TovGenericMessagePopUpUI* ui = nullptr;
    engine::Transform* panel = nullptr;
    engine::GameObject* root =
        BuildFrame(TovGenericMessagePopUp::twoButtonsMessagePopUpResourcePath, ui, panel);
    // The click closures keep this reference instead of the raw pointer and look the view up at
    // each click, so a click does nothing once the view is gone.
    engine::Ref<TovGenericMessagePopUpUI> view(ui);
    engine::Text* label1 = nullptr;
    engine::Text* label2 = nullptr;
    // The buttons are 300 units apart and 240 wide, which leaves a gap of 60 between them;
    // together they take 540 of the panel's 640.
    engine::Button* button1 = MakeButton("Button1", panel, {-150, -110}, label1);
    engine::Button* button2 = MakeButton("Button2", panel, {150, -110}, label2);
    ui->buttonText = label1;
    ui->button2Text = label2;
    // The click event carries no value, so each closure fixes its own; that value is what the
    // two-button callbacks receive in the end.
    button1->onClick.Add(ui, "TwoButtosPopUpBtnOnePressed(true)", std::function<void()>([view] {
                             if (TovGenericMessagePopUpUI* v = view.Get())
                                 v->TwoButtosPopUpBtnOnePressed(true);
                         }));
    button2->onClick.Add(ui, "TwoButtosPopUpBtnOnePressed(false)", std::function<void()>([view] {
                             if (TovGenericMessagePopUpUI* v = view.Get())
                                 v->TwoButtosPopUpBtnOnePressed(false);
                         }));
    return root;
}

}  // namespace

// Has to run in a World before the first pop-up is requested there; otherwise Instantiate finds no
// template and the request is dropped together with its callback.
void RegisterTovGenericMessagePopUpTemplates() {
    engine::Templates::Register(TovGenericMessagePopUp::oneButtonMessagePopUpResourcePath, BuildOneButton);
    engine::Templates::Register(TovGenericMessagePopUp::twoButtonsMessagePopUpResourcePath, BuildTwoButtons);
}
