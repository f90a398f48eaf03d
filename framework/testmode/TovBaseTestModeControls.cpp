/*
 * Runs the draggable test-mode panel: it animates the buttons in and out, turns clicks into events
 * and works out where the panel rests. Initialize must come first, since it caches the area's
 * transform, hooks up the buttons and registers for console changes. A drag records the grab
 * offset, moves the panel with the pointer, then snaps it to an edge and stores that place. The
 * console handler uses the stored place to decide whether the panel is covered and where to put it
 * back. The template at the end builds the object tree these methods expect.
 */
#include "framework/testmode/TovBaseTestModeControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "framework/testmode/TovBaseTestModeButton.h"
#include "framework/testmode/TovBaseTestModeTierSelector.h"
#include "framework/tween/TovTweenObjManager.h"
#include "framework/tween/TovTweenTransform.h"

namespace Tov::Base::TestMode::Services {

using engine::Vector2;
using engine::Vector3;

namespace {

float Clamp(float v, float lo, float hi) {
    // An area smaller than the panel has lo > hi: the lower bound wins, as a clamp to an empty range would.
    return std::max(lo, std::min(v, hi));
}

// Angles near 0 and near 360 both count as upright, because a full turn and no turn are the same
// rotation; 90, -90 and 270 count as turned.
bool IsTurned(const Vector3& euler) {
    return std::fabs(euler.z) > 0.01f && std::fabs(euler.z - 360.0f) > 0.01f;
}

}  // namespace

// ---- set-up and showing ----

void TovBaseTestModeControls::Initialize() {
    controlsTransform = GetComponent<engine::RectTransform>();
    if (TovBaseTestModeButton* toggle = modeToggle.Get()) {
        toggle->onClick.Add(this, &TovBaseTestModeControls::HandleOnModeToggleClicked);
        toggle->ToggleButtonInstantly(false);
        toggle->Initialize();
    }
    if (TovBaseTestModeButton* close = closeButton.Get()) {
        close->onClick.Add(this, &TovBaseTestModeControls::HandleOnCloseButtonClicked);
        close->ToggleButtonInstantly(false);
        close->Initialize();
    }
    if (TovBaseTestModeTierSelector* selector = tierSelector.Get()) {
        selector->OnTierSelected.Add(this, &TovBaseTestModeControls::HandleOnTierSelected);
        selector->Initialize();
    }
    DisableControls(true);
    RegisterButtons();
    if (!registeredWithConsole) {
        registeredWithConsole = true;
        TovConsole::RegisterListener(this);
    }
}

// The console was given a plain pointer to this object, so it must be withdrawn before the object
// goes.
void TovBaseTestModeControls::OnDestroy() {
    if (registeredWithConsole)
        TovConsole::UnregisterListener(this);
}

void TovBaseTestModeControls::RegisterButtons() {
    allButtons.clear();
    if (TovBaseTestModeTierSelector* selector = tierSelector.Get())
        for (TovBaseTestModeButton* button : selector->Buttons()) allButtons.emplace_back(button);
    allButtons.emplace_back(modeToggle);
    allButtons.emplace_back(closeButton);
    // Tier buttons, toggle and close button all get the same drag handlers, so the panel can be
    // pulled by whichever is grabbed.
    for (auto& ref : allButtons) {
        if (TovBaseTestModeButton* button = ref.Get()) {
            button->OnButtonBeginDrag.Add(this, &TovBaseTestModeControls::HandleOnButtonBeginDrag);
            button->OnButtonEndDrag.Add(this, &TovBaseTestModeControls::HandleOnButtonEndDrag);
            button->OnButtonDrag.Add(this, &TovBaseTestModeControls::HandleOnButtonDrag);
        }
    }
}

void TovBaseTestModeControls::EnableControls() {
    gameObject()->SetActive(true);
    // A hide still in progress ends by deactivating the object, which would make the panel vanish
    // again after this show, so it is stopped first.
    if (isAnimating)
        StopCoroutine(animateRoutine);
    isAnimating = true;
    animateRoutine = StartCoroutine(AnimateControls(true, {}));
}

void TovBaseTestModeControls::DisableControls(bool immediately) {
    if (immediately || !gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    if (isAnimating)
        StopCoroutine(animateRoutine);
    isAnimating = true;
    animateRoutine = StartCoroutine(AnimateControls(false, {}));
}

// Showing staggers the buttons: with ShowDuration 0.6 the toggle starts at 0 s, the selector at
// 0.3 s and the close button at 0.6 s, and the routine ends at 1.2 s. Hiding shrinks them together
// over 0.3 s.
engine::Routine TovBaseTestModeControls::AnimateControls(bool animateIn, OnComplete onComplete) {
    TovBaseTestModeButton* toggle = modeToggle.Get();
    TovBaseTestModeTierSelector* selector = tierSelector.Get();
    TovBaseTestModeButton* close = closeButton.Get();
    if (animateIn) {
        const float duration = ShowDuration;
        if (toggle)
            toggle->AnimateButton(true, duration);
        co_await engine::Seconds{duration / 2};
        // The reference is read again after each wait, as the object may have been destroyed
        // meanwhile and the pointer taken at the start would dangle.
        if (TovBaseTestModeTierSelector* s = tierSelector.Get())
            s->AnimateSelector(true, duration);
        co_await engine::Seconds{duration / 2};
        if (TovBaseTestModeButton* c = closeButton.Get())
            c->AnimateButton(true, duration);
        co_await engine::Seconds{duration};
        isAnimating = false;
        if (onComplete)
            onComplete();
    } else {
        const float duration = HideDuration;
        if (toggle)
            toggle->AnimateButton(false, duration);
        if (selector)
            selector->AnimateSelector(false, duration);
        if (close)
            close->AnimateButton(false, duration);
        co_await engine::Seconds{duration};
        isAnimating = false;
        gameObject()->SetActive(false);
    }
}

void TovBaseTestModeControls::DisplayTestMode(const TovBaseTestModeData& data) {
    shownTestModeEnabled = data.IsTestModeEnabled();
    if (TovBaseTestModeButton* toggle = modeToggle.Get())
        toggle->ApplyConfig(shownTestModeEnabled ? modeToggleSettings.EnabledButtonConfig()
                                                 : modeToggleSettings.DisabledButtonConfig());
    if (TovBaseTestModeTierSelector* selector = tierSelector.Get())
        selector->ShowSelectedTier(data.TestModeTierType());
}

TovBaseTestModeTierType TovBaseTestModeControls::ShownTier() const {
    TovBaseTestModeTierSelector* selector = tierSelector.Get();
    return selector ? selector->SelectedTierType() : TovBaseTestModeTierType::Production;
}

// ---- clicks ----

bool TovBaseTestModeControls::IsButtonOnClickDenied(const TovBaseTestModeButton* button) const {
    // A press that turned into a drag must not also count as a click, so a button still marked as
    // dragged is refused; while the console is maximised every click checked here is refused too.
    return TovConsole::IsVisibleAndMaximized() || (button && button->IsDragged());
}

void TovBaseTestModeControls::HandleOnModeToggleClicked() {
    if (!IsButtonOnClickDenied(modeToggle.Get()))
        OnClickTestModeToggle.Raise();
}

void TovBaseTestModeControls::HandleOnCloseButtonClicked() {
    if (!IsButtonOnClickDenied(closeButton.Get()))
        OnClickTestModeCloseButton.Raise();
}

void TovBaseTestModeControls::HandleOnTierSelected(TovBaseTestModeTierType tierType) {
    OnTierSelected.Raise(tierType);
}

// ---- dragging and resting places ----

engine::Rect TovBaseTestModeControls::AreaRect() const {
    engine::RectTransform* area = controlsTransform.Get();
    return area ? area->rect() : engine::Rect{};
}

engine::Rect TovBaseTestModeControls::ContentRect() const {
    engine::RectTransform* content = contentTransform.Get();
    return content ? content->rect() : engine::Rect{};
}

bool TovBaseTestModeControls::ScreenToArea(const Vector2& screen, engine::PointerEventData& data,
                                           Vector2& out) const {
    engine::RectTransform* area = controlsTransform.Get();
    return area && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen,
                                                                                    data.pressCamera(), out);
}

void TovBaseTestModeControls::ToggleButtonsAlpha(bool isTransparent) {
    for (auto& ref : allButtons)
        if (TovBaseTestModeButton* button = ref.Get())
            button->ToggleAlpha(isTransparent);
}

void TovBaseTestModeControls::HandleOnButtonBeginDrag(engine::PointerEventData& data) {
    engine::RectTransform* content = contentTransform.Get();
    if (!content)
        return;
    TryStopControlsContentTween();
    ToggleButtonsAlpha(true);
    // Both points in the overlay area's space, so the offset holds whatever the panel's turn.
    Vector2 press;
    // Uses the point where the pointer went down, so the panel does not jump by the distance
    // covered before the drag began. A press at (10, 340) with the panel at (0, 0) stores (10,
    // 340); a pointer at (110, 240) then puts the panel at (100, -100).
    if (ScreenToArea(data.pressPosition, data, press))
        dragPositionOffset = press - content->anchoredPosition();
    else
        dragPositionOffset = Vector2(0, 0);
}

void TovBaseTestModeControls::HandleOnButtonDrag(engine::PointerEventData& data) {
    engine::RectTransform* content = contentTransform.Get();
    if (!content || !ScreenToArea(data.position, data, dragPosition))
        return;
    content->SetAnchoredPosition(dragPosition - dragPositionOffset);
}

// Picks the edge with the smaller gap to the panel, a tie going to the top. Positions are those of
// the panel's top-centre pivot, measured from the middle of the area's top edge, so y is 0 at the
// top and negative below.
TovBaseTestModeControls::Placement TovBaseTestModeControls::RestingPlaceFor(const Vector2& p,
                                                                            bool turned) const {
    const engine::Rect A = AreaRect();
    const engine::Rect C = ContentRect();
    const float W = C.width;
    const float h = C.height;
    // Gap to the nearer side edge, negative once the panel sticks out. With an area from -640 to
    // 640 and the 330 wide panel upright at (500, -200), side is 640 - 500 - 165 = -25 and top is
    // 200, so it goes right. At (100, -200) side is 375 and the top wins.
    const float side = (A.xMax() - std::fabs(p.x)) - (turned ? h / 2 : C.xMax());
    // A turned panel reaches upwards by half its length, so that half is taken off the distance to
    // the top.
    const float top = turned ? std::fabs(p.y) - C.xMax() : std::fabs(p.y);
    Placement place;
    if (side < top) {
        place.position.x = p.x > 0 ? A.xMax() : A.xMin();
        // Turned by -90 the panel's top edge faces right, by 90 it faces left, so that edge lies
        // along the chosen side and the body points into the area.
        place.rotationZ = place.position.x > 0 ? -90.0f : 90.0f;
        // The long side now runs vertically, so the centre stays half a width from top and bottom:
        // for a width of 330 in a height of 720, y is held between -555 and -165.
        place.position.y = Clamp(p.y, W / 2 - A.height, -W / 2);
    } else {
        place.position.x = Clamp(p.x, A.xMin() + W / 2, A.xMax() - W / 2);
        place.position.y = 0;
        place.rotationZ = 0;
    }
    return place;
}

void TovBaseTestModeControls::HandleOnButtonEndDrag(engine::PointerEventData&) {
    engine::RectTransform* content = contentTransform.Get();
    if (!content)
        return;
    ToggleButtonsAlpha(false);
    const Placement place =
        RestingPlaceFor(content->anchoredPosition(), IsTurned(content->transform()->localEulerAngles()));
    // Stored before the console check, which reads these fields, and kept as the chosen place even
    // if the panel is then moved below the console.
    lastContentPosition = place.position;
    lastContentRotation = Vector3(0, 0, place.rotationZ);
    if (TovConsole::IsVisible() && IsContentCoveredByConsole()) {
        MoveContentBelowConsole();
    } else {
        hasConsoleMovedContent = false;
        MoveContent(lastContentPosition, lastContentRotation);
    }
}

float TovBaseTestModeControls::CalculateMovementTime(const Vector2& contentPosition) const {
    engine::RectTransform* content = contentTransform.Get();
    const Vector2 from = content ? content->anchoredPosition() : Vector2(0, 0);
    const Vector2 d = contentPosition - from;
    // Two seconds is the floor: 400 units would take 0.8 s but get 2 s, and only beyond 1000 units
    // does the time grow, so 1500 units take 3 s.
    return std::max(std::sqrt(d.x * d.x + d.y * d.y) / 500.0f, 2.0f);
}

void TovBaseTestModeControls::TryStopControlsContentTween() {
    if (engine::RectTransform* content = contentTransform.Get())
        if (auto* manager = content->GetComponent<Tween::TovTweenObjManager>())
            manager->StopAll(false);
}

void TovBaseTestModeControls::MoveContent(const Vector2& contentPosition, const Vector3& contentRotation) {
    engine::RectTransform* content = contentTransform.Get();
    if (!content)
        return;
    // Ends the earlier move, or two tweens would write the same position. The rotation then
    // changes at once; only the position is animated.
    TryStopControlsContentTween();
    content->transform()->SetLocalEulerAngles(contentRotation);
    Tween::TovTweenTransform::TovMoveLocal(content, contentPosition, CalculateMovementTime(contentPosition),
                                           Tween::TovTweenEaseType::ElasticOut);
}

bool TovBaseTestModeControls::IsContentCoveredByConsole() const {
    // An upright panel rests along the top edge, within the strip reckoned as the console's, so it
    // counts as covered.
    if (!IsTurned(lastContentRotation))
        return true;
    // Tests the stored resting place, not the current position. For an area 720 high the limit is
    // 720 / 2.3 + 165, about 478: a panel at y -200 is covered, one at -500 is not.
    return std::fabs(lastContentPosition.y) < AreaRect().height / ConsoleHeightFactor + ContentRect().xMax();
}

void TovBaseTestModeControls::MoveContentBelowConsole() {
    engine::RectTransform* content = contentTransform.Get();
    if (!content)
        return;
    const engine::Rect A = AreaRect();
    const float W = ContentRect().width;
    const Vector2 current = content->anchoredPosition();
    Vector2 target;
    target.x = current.x > 0 ? A.xMax() : A.xMin();
    // Keeps the panel below the console yet inside the area: for a height of 720, y -200 becomes
    // about -478. At a height of 500 the bounds cross and y becomes -335, which keeps it inside
    // the area but still partly under the console.
    target.y = Clamp(current.y, W / 2 - A.height, -A.height / ConsoleHeightFactor - W / 2);
    MoveContent(target, Vector3(0, 0, target.x > 0 ? -90.0f : 90.0f));
}

void TovBaseTestModeControls::HandleOnConsoleToggled(bool isVisible) {
    if (isVisible) {
        if (IsContentCoveredByConsole()) {
            hasConsoleMovedContent = true;
            MoveContentBelowConsole();
        }
    } else if (hasConsoleMovedContent) {
        MoveContent(lastContentPosition, lastContentRotation);
    }
}

// ---- template ----

namespace {

const engine::Color kProduction(0.20f, 0.65f, 0.30f, 1.0f);
const engine::Color kPreview(0.95f, 0.60f, 0.10f, 1.0f);
const engine::Color kStaging(0.55f, 0.30f, 0.80f, 1.0f);

// Lays out what TovBaseTestModeButton::Initialize looks up: the image on the button's own object
// and the text in a child.
TovBaseTestModeButton* MakeButton(const std::string& name, engine::Transform* parent, const Vector2& position,
                                  const Vector2& size, const engine::Color& color, const std::string& label) {
    engine::RectTransform* rect = engine::UIBuilder::Rect(name, parent, position, size);
    rect->gameObject()->AddComponent<engine::Image>()->SetColor(color);
    auto* button = rect->gameObject()->AddComponent<TovBaseTestModeButton>();
    engine::Text* text = engine::UIBuilder::Label(name + "Text", rect->transform(), Vector2(0, 0), size, 15,
                                                  engine::Color::white());
    text->SetText(label);
    return button;
}

}  // namespace

void RegisterTovBaseTestModeControlsTemplate() {
    engine::Templates::Register(TovBaseTestModeControls::ResourceName, [] {
        engine::GameObject* root =
            engine::UIBuilder::OverlayCanvas(TovBaseTestModeControls::ResourceName, 900);
        engine::UIBuilder::EnsureEventSystem(root->transform());
        auto* controls = root->AddComponent<TovBaseTestModeControls>();

        // The panel hangs from the top edge of the area: its pivot is its own top centre.
        engine::RectTransform* content =
            engine::UIBuilder::Rect("Content", root->transform(), Vector2(0, 0), Vector2(330, 76));
        content->SetAnchorMin(Vector2(0.5f, 1));
        content->SetAnchorMax(Vector2(0.5f, 1));
        content->SetPivot(Vector2(0.5f, 1));
        // Set after anchors and pivot, since the anchored position is measured between them: (0,
        // 0) puts the panel's top centre on the middle of the area's top edge.
        content->SetAnchoredPosition(Vector2(0, 0));
        content->gameObject()->AddComponent<engine::Image>()->SetColor(
            engine::Color(0.1f, 0.1f, 0.12f, 0.75f));
        controls->contentTransform = content;

        controls->modeToggleSettings.enabledButtonConfig =
            TovBaseTestModeButtonConfig("Test Mode\nON", kProduction);
        controls->modeToggleSettings.disabledButtonConfig =
            TovBaseTestModeButtonConfig("Test Mode\nOFF", engine::Color(0.75f, 0.2f, 0.2f, 1));
        // Starts with the disabled look, matching the data's default of off, until DisplayTestMode
        // applies the real state.
        controls->modeToggle =
            MakeButton("ModeToggle", content->transform(), Vector2(-105, 0), Vector2(110, 60),
                       engine::Color(0.75f, 0.2f, 0.2f, 1), "Test Mode\nOFF");

        engine::RectTransform* selectorRect =
            engine::UIBuilder::Rect("TierSelector", content->transform(), Vector2(20, 0), Vector2(110, 60));
        auto* selector = selectorRect->gameObject()->AddComponent<TovBaseTestModeTierSelector>();
        selector->tierSelectedButton = MakeButton("TierSelected", selectorRect->transform(), Vector2(0, 0),
                                                  Vector2(110, 60), kProduction, "Tier:\nProduction");
        const struct {
            TovBaseTestModeTierType tier;
            const char* label;
            engine::Color color;
        } tiers[] = {{TovBaseTestModeTierType::Production, "Production", kProduction},
                     {TovBaseTestModeTierType::Preview, "Preview", kPreview},
                     {TovBaseTestModeTierType::Staging, "Staging", kStaging}};
        // The tier buttons sit at y -72, -126 and -180: a step of 54 for a height of 48 leaves
        // gaps of 6.
        float y = -72;
        for (auto& t : tiers) {
            TovBaseTestModeTierButtonConfig config;
            config.tierType = t.tier;
            config.button = MakeButton(std::string("Tier") + t.label, selectorRect->transform(),
                                       Vector2(0, y), Vector2(110, 48), t.color, t.label);
            selector->tierButtonConfigs.push_back(config);
            y -= 54;
        }
        controls->tierSelector = selector;

        controls->closeButton = MakeButton("CloseButton", content->transform(), Vector2(125, 0),
                                           Vector2(60, 60), engine::Color(0.35f, 0.35f, 0.4f, 1), "X");
        return root;
    });
}

}  // namespace Tov::Base::TestMode::Services
