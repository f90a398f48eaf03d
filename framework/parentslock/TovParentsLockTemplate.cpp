/*
 * Builds the parental gate's object tree in code and registers the builder as a template, which
 * the manager instantiates on the first request. The root carries the manager and a child carries
 * the view, under which a landscape and a portrait layout are made by the same function. Buttons
 * hold no logic: each forwards its press to the view, whose events the manager handles.
 */
#include "framework/parentslock/TovParentsLockTemplate.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "framework/language/TovBaseLanguageTextSnippetParentsLock.h"
#include "framework/parentslock/TovParentsLockManager.h"
#include "framework/parentslock/TovParentsLockUIEnteredDigit.h"
#include "framework/parentslock/TovParentsLockUIManager.h"

namespace {

using engine::Vector2;
using TovParentsLock::TovParentsLockManager;
using TovParentsLock::UI::TovParentsLockUIEnteredDigit;
using TovParentsLock::UI::TovParentsLockUIManager;

constexpr int kSortingOrder = 1100;  // above the message pop-ups that may ask for it
// Slightly smaller than the 120 by 100 keypad cell, which leaves a gap of 10 between keys.
const Vector2 kKeySize{110, 90};

engine::Text* MakeText(const std::string& name, engine::Transform* parent, const Vector2& position,
                       const Vector2& size, int fontSize, const std::string& content) {
    engine::Text* text =
        engine::UIBuilder::Label(name, parent, position, size, fontSize, engine::Color::black());
    text->SetText(content);
    return text;
}

// Makes a coloured button with a centred label. The click handler keeps a reference to the view
// and drops the press when the view no longer exists.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const Vector2& position,
                           const Vector2& size, const std::string& label,
                           engine::Ref<TovParentsLockUIManager> view,
                           std::function<void(TovParentsLockUIManager*)> press) {
    engine::RectTransform* rt = engine::UIBuilder::Rect(name, parent, position, size);
    rt->gameObject()->AddComponent<engine::Image>()->SetColor({0.95f, 0.8f, 0.3f, 1});
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    MakeText("Text", rt->transform(), {0, 0}, size, 40, label);
    button->onClick.Add(view.Get(), name, std::function<void()>([view, press] {
                            if (TovParentsLockUIManager* v = view.Get())
                                press(v);
                        }));
    return button;
}

// One layout: prompt, digit row, keypad of 0 to 9, delete and close keys.
engine::CanvasGroup* BuildLayout(const std::string& name, engine::Transform* parent, bool landscape,
                                 TovParentsLockUIManager* ui, engine::RectTransform*& digitRow) {
    engine::RectTransform* rt = engine::UIBuilder::Stretched(name, parent);
    auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    // Covers the screen so that nothing under the gate takes a touch.
    rt->gameObject()->AddComponent<engine::Image>()->SetColor({0.2f, 0.5f, 0.8f, 1});
    engine::Ref<TovParentsLockUIManager> view(ui);

    // Everything below is placed from this height. In landscape the title is at 300, the subtitle
    // at 230, the digits at 140 and the keypad at -160; in portrait each sits 120 higher.
    const Vector2 top = landscape ? Vector2{0, 300} : Vector2{0, 420};
    // These English texts are also the lookup keys for the translations, so changing one here
    // needs the same change in the msgid.
    const std::pair<const char*, const char*> prompts[] = {{"Title", "Ask your parents"},
                                                           {"Subtitle", "For parents"}};
    float y = top.y;
    for (const auto& [objectName, prompt] : prompts) {
        engine::Text* text = MakeText(objectName, rt->transform(), {top.x, y}, {700, 70}, 44, prompt);
        // With the flag set, the snippet localises itself in Start or when the tables arrive.
        text->gameObject()->AddComponent<TovBaseLanguageTextSnippetParentsLock>()->autoLocalize = true;
        y -= 70;
    }

    // Handed back through the reference parameter because the caller needs this row as the object
    // to shake after a wrong year.
    digitRow = engine::UIBuilder::Rect("Digits", rt->transform(), {0, top.y - 160}, {4 * 90, 100});
    // Digits are 90 apart, starting at -135, then -45, 45 and 135, which centres four of them on
    // the row. digitPlace tells each one which position of the year it shows.
    for (int place = 0; place < TovParentsLockUIManager::YEAR_DIGIT_COUNT; ++place) {
        engine::Text* digit = MakeText("Digit" + std::to_string(place), digitRow->transform(),
                                       {-135.0f + 90.0f * static_cast<float>(place), 0}, {80, 100}, 64, "");
        digit->gameObject()->AddComponent<TovParentsLockUIEnteredDigit>()->digitPlace = place;
    }

    engine::RectTransform* keypad =
        engine::UIBuilder::Rect("Keypad", rt->transform(), {0, top.y - 460}, {3 * 120, 4 * 100});
    for (int number = 0; number <= 9; ++number) {
        // 1 2 3 / 4 5 6 / 7 8 9 / _ 0 _
        const int index = number == 0 ? 10 : number - 1;
        const Vector2 pos{-120.0f + 120.0f * static_cast<float>(index % 3),
                          150.0f - 100.0f * static_cast<float>(index / 3)};
        MakeButton("Key" + std::to_string(number), keypad->transform(), pos, kKeySize, std::to_string(number),
                   view, [number](TovParentsLockUIManager* v) { v->OnKeypadButtonPressedUI(number); });
    }
    // Takes the bottom right cell, index 11 in the same grid, which the number keys leave free.
    MakeButton("Delete", keypad->transform(), {120, -150}, kKeySize, "<", view,
               [](TovParentsLockUIManager* v) { v->OnBackButtonPressedUI(); });
    // An empty rectangle pinned to the top right corner. The close button is offset 70 left and 70
    // down from it, so it stays in that corner at any screen size.
    engine::RectTransform* closeAnchor =
        engine::UIBuilder::Rect("CloseAnchor", rt->transform(), {0, 0}, {0, 0});
    closeAnchor->SetAnchorMin({1, 1});
    closeAnchor->SetAnchorMax({1, 1});
    MakeButton("Close", closeAnchor->transform(), {-70, -70}, {100, 100}, "X", view,
               [](TovParentsLockUIManager* v) { v->OnCloseButtonPressedUI(); });
    return group;
}

// The template's builder, run for each instantiation. It returns the root, on which the manager
// component must sit because ExistingOrMade looks for it there.
engine::GameObject* BuildParentsLock() {
    engine::GameObject* root =
        engine::UIBuilder::OverlayCanvas(TovParentsLockManager::parentsLockResourcePath, kSortingOrder);
    auto* manager = root->AddComponent<TovParentsLockManager>();

    engine::RectTransform* viewRect = engine::UIBuilder::Stretched("View", root->transform());
    auto* ui = viewRect->gameObject()->AddComponent<TovParentsLockUIManager>();
    // Without this link ExistingOrMade rejects the gate and the request is answered with false.
    manager->uiManager = ui;
    engine::RectTransform* landscapeRow = nullptr;
    engine::RectTransform* portraitRow = nullptr;
    ui->landscapeCanvas = BuildLayout("Landscape", viewRect->transform(), true, ui, landscapeRow);
    ui->portraitCanvas = BuildLayout("Portrait", viewRect->transform(), false, ui, portraitRow);
    // With either row set, a wrong year is shown by shaking before the gate closes.
    ui->landscapeObjectToShakeAfterError = landscapeRow;
    ui->portraitObjectToShakeAfterError = portraitRow;
    // Hidden until the first request shows it.
    viewRect->gameObject()->SetActive(false);

    // The buttons need an event system to receive presses.
    engine::UIBuilder::EnsureEventSystem(root->transform());
    return root;
}

}  // namespace

// Must run before the first Show that needs a gate. Until then there is no template under this
// name, and such a request is refused.
void RegisterTovParentsLockTemplate() {
    engine::Templates::Register(TovParentsLockManager::parentsLockResourcePath, BuildParentsLock);
}
