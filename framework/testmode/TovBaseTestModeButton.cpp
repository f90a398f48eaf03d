/*
 * Gives a panel button its look, its scaling in and out, and its drag reporting. Initialize caches
 * the image and text that ApplyConfig, GetConfig and ToggleAlpha work on, so it has to run before
 * them; the scaling methods use the transform and do not depend on it. The drag handlers pass the
 * pointer data on to subscribers, and the drag flag lets the button's owner refuse a click that
 * belongs to a drag.
 */
#include "framework/testmode/TovBaseTestModeButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/TovConsole.h"
#include "framework/tween/TovTweenObjManager.h"
#include "framework/tween/TovTweenTransform.h"

namespace Tov::Base::TestMode::Services {

using Tween::TovTweenEaseType;
using Tween::TovTweenTransform;

void TovBaseTestModeButton::Initialize() {
    buttonImage = GetComponent<engine::Image>();
    buttonText = GetComponentInChildren<engine::Text>(true);
}

void TovBaseTestModeButton::ApplyConfig(const TovBaseTestModeButtonConfig& config) {
    if (engine::Image* image = buttonImage.Get())
        image->SetColor(config.ButtonColor());
    if (engine::Text* text = buttonText.Get())
        text->SetText(config.ButtonText());
}

// Reads the look back from the live components; a missing image leaves the colour white and a
// missing text leaves the string empty.
TovBaseTestModeButtonConfig TovBaseTestModeButton::GetConfig() const {
    TovBaseTestModeButtonConfig config;
    if (engine::Image* image = buttonImage.Get())
        config.SetButtonColor(image->color());
    if (engine::Text* text = buttonText.Get())
        config.SetButtonText(text->text());
    return config;
}

void TovBaseTestModeButton::ToggleButtonInstantly(bool animatedIn) {
    transform()->SetLocalScale(animatedIn ? engine::Vector3(1, 1, 1) : engine::Vector3(0, 0, 0));
}

void TovBaseTestModeButton::AnimateButton(bool animateIn, float duration, OnComplete onComplete) {
    // Stops a running scale tween first, so that a hide started during a show does not compete
    // with it for the same scale.
    TryStopButtonTweens();
    // Depth scale 1, not 0: a flat button looks the same, and a zero scale could not be
    // inverted to find the touch point on it.
    if (animateIn)
        TovTweenTransform::TovScale(transform(), engine::Vector3(1, 1, 1), duration,
                                    TovTweenEaseType::BackOut, std::move(onComplete));
    else
        TovTweenTransform::TovScale(transform(), engine::Vector3(0, 0, 0), duration, TovTweenEaseType::SineIn,
                                    std::move(onComplete));
}

void TovBaseTestModeButton::TryStopButtonTweens() {
    if (auto* manager = GetComponent<Tween::TovTweenObjManager>())
        manager->StopAll(false);
}

void TovBaseTestModeButton::ToggleAlpha(bool isTransparent) {
    if (engine::Image* image = buttonImage.Get()) {
        engine::Color c = image->color();
        // Fixed values, not a factor: an image coloured with another alpha ends a drag at 1.
        c.a = isTransparent ? 0.5f : 1.0f;
        image->SetColor(c);
    }
}

void TovBaseTestModeButton::OnBeginDrag(engine::PointerEventData& data) {
    if (TovConsole::IsVisibleAndMaximized())
        return;
    // Set before the event is raised, so a subscriber that checks IsDragged already sees the drag.
    isDragged = true;
    OnButtonBeginDrag.Raise(data);
}

void TovBaseTestModeButton::OnDrag(engine::PointerEventData& data) {
    if (TovConsole::IsVisibleAndMaximized())
        return;
    OnButtonDrag.Raise(data);
}

void TovBaseTestModeButton::OnEndDrag(engine::PointerEventData& data) {
    if (TovConsole::IsVisibleAndMaximized())
        return;
    isDragged = false;
    OnButtonEndDrag.Raise(data);
}

}  // namespace Tov::Base::TestMode::Services
