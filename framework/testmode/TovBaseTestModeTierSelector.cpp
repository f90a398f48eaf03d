/*
 * Drives a set of tier buttons that unfold from, and fold back behind, one button showing the
 * current tier. A click on that button flips areTiersVisible and starts the animation routine. A
 * click on a tier button folds the set and updates the shown tier at once, while OnTierSelected is
 * raised when the fold has finished. One routine runs at a time, tracked by isAnimating and its
 * handle. Initialize must run first, as it connects the click handlers.
 */
#include "framework/testmode/TovBaseTestModeTierSelector.h"

#include <algorithm>

#include "framework/core/TovConsole.h"
#include "framework/testmode/TovBaseTestModeButton.h"

namespace Tov::Base::TestMode::Services {

void TovBaseTestModeTierSelector::Initialize() {
    for (size_t i = 0; i < tierButtonConfigs.size(); ++i) {
        TovBaseTestModeButton* button = tierButtonConfigs[i].Button();
        if (!button)
            continue;
        // Copied so that the click handler holds its own config and does not refer into the
        // vector.
        const TovBaseTestModeTierButtonConfig config = tierButtonConfigs[i];
        button->onClick.Add(this, "tier" + std::to_string(i),
                            [this, config] { HandleOnTierButtonClicked(config); });
        button->Initialize();
    }
    if (TovBaseTestModeButton* selected = tierSelectedButton.Get()) {
        selected->onClick.Add(this, &TovBaseTestModeTierSelector::HandleOnTierSelectedButtonClicked);
        // The button starts toggled off; AnimateSelector can bring it in later.
        selected->ToggleButtonInstantly(false);
        selected->Initialize();
    }
    ToggleTierButtonsInstantly(areTiersVisible);
}

std::vector<TovBaseTestModeButton*> TovBaseTestModeTierSelector::Buttons() const {
    std::vector<TovBaseTestModeButton*> buttons;
    if (TovBaseTestModeButton* selected = tierSelectedButton.Get())
        buttons.push_back(selected);
    for (auto& config : tierButtonConfigs)
        if (TovBaseTestModeButton* button = config.Button())
            buttons.push_back(button);
    return buttons;
}

void TovBaseTestModeTierSelector::AnimateSelector(bool animateIn, float duration) {
    if (TovBaseTestModeButton* selected = tierSelectedButton.Get())
        selected->AnimateButton(animateIn, duration);
}

// If no configured button has this tier, both the shown look and selectedTierType stay as they
// were.
void TovBaseTestModeTierSelector::ShowSelectedTier(TovBaseTestModeTierType tierType) {
    for (auto& config : tierButtonConfigs) {
        if (config.TierType() != tierType || !config.Button())
            continue;
        // The text is changed on a local copy, so the prefix does not end up on the tier button
        // itself.
        TovBaseTestModeButtonConfig look = config.Button()->GetConfig();
        look.SetButtonText("Tier:\n" + look.ButtonText());
        if (TovBaseTestModeButton* selected = tierSelectedButton.Get())
            selected->ApplyConfig(look);
        selectedTierType = tierType;
        return;
    }
}

void TovBaseTestModeTierSelector::ToggleTierButtons(bool areVisible, OnComplete onComplete) {
    // Stopping the running routine first keeps two of them from animating the same buttons in
    // opposite directions. The stopped run does not get to its callback.
    TryStopAnimationRoutine();
    isAnimating = true;
    buttonsAnimationRoutine = StartCoroutine(AnimateButtons(areVisible, std::move(onComplete)));
}

engine::Routine TovBaseTestModeTierSelector::AnimateButtons(bool areVisible, OnComplete onComplete) {
    const float duration = areVisible ? UnfoldDuration : FoldDuration;
    const float gap = areVisible ? UnfoldGap : FoldGap;
    // Holds references instead of raw pointers because a button may be destroyed during a wait;
    // each is resolved again just before use.
    std::vector<engine::Ref<TovBaseTestModeButton>> buttons;
    for (auto& config : tierButtonConfigs) buttons.push_back(config.button);
    // Folding runs in reverse, so the last button to unfold is the first to go.
    if (!areVisible)
        std::reverse(buttons.begin(), buttons.end());
    // With three buttons, unfolding starts them at 0.2, 0.4 and 0.6 seconds and ends at 0.95.
    co_await engine::Seconds{gap};
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (TovBaseTestModeButton* button = buttons[i].Get())
            button->AnimateButton(areVisible, duration);
        if (i + 1 < buttons.size())
            co_await engine::Seconds{gap};
    }
    co_await engine::Seconds{duration};
    // Cleared before the callback, so a callback that toggles the buttons again does not try to
    // stop the routine it is running in.
    isAnimating = false;
    if (onComplete)
        onComplete();
}

void TovBaseTestModeTierSelector::ToggleTierButtonsInstantly(bool areVisible) {
    for (auto& config : tierButtonConfigs)
        if (TovBaseTestModeButton* button = config.Button())
            button->ToggleButtonInstantly(areVisible);
}

void TovBaseTestModeTierSelector::TryStopAllButtonTweens() {
    for (TovBaseTestModeButton* button : Buttons()) button->TryStopButtonTweens();
}

void TovBaseTestModeTierSelector::TryStopAnimationRoutine() {
    if (isAnimating) {
        isAnimating = false;
        StopCoroutine(buttonsAnimationRoutine);
    }
}

bool TovBaseTestModeTierSelector::IsButtonOnClickDenied(const TovBaseTestModeButton* button) {
    return TovConsole::IsVisibleAndMaximized() || (button && button->IsDragged());
}

void TovBaseTestModeTierSelector::HandleOnTierSelectedButtonClicked() {
    if (IsButtonOnClickDenied(tierSelectedButton.Get()))
        return;
    // The flag changes before the animation, so a click halfway through reverses the movement.
    areTiersVisible = !areTiersVisible;
    ToggleTierButtons(areTiersVisible);
}

void TovBaseTestModeTierSelector::HandleOnTierButtonClicked(const TovBaseTestModeTierButtonConfig& config) {
    // The flag is already false while folding, which makes further tier clicks have no effect.
    if (!areTiersVisible || IsButtonOnClickDenied(config.Button()))
        return;
    areTiersVisible = false;
    // Choosing the current tier again just folds the buttons, without raising the event.
    if (config.TierType() == selectedTierType) {
        ToggleTierButtons(false);
        return;
    }
    const TovBaseTestModeTierType tier = config.TierType();
    // The callback runs after the fold, when the selector may be gone, so it captures a reference
    // to check instead of this.
    engine::Ref<TovBaseTestModeTierSelector> self(this);
    ToggleTierButtons(false, [self, tier] {
        if (TovBaseTestModeTierSelector* selector = self.Get())
            selector->OnTierSelected.Raise(tier);
    });
    ShowSelectedTier(tier);
}

void TovBaseTestModeTierSelector::OnDestroy() {
    // The routine is stopped first so that it cannot start new tweens after those below are
    // stopped.
    TryStopAnimationRoutine();
    for (auto& config : tierButtonConfigs)
        if (TovBaseTestModeButton* button = config.Button())
            button->TryStopButtonTweens();
}

}  // namespace Tov::Base::TestMode::Services
