/*
 * Declares the state shared by clicks, folding and selection: the visibility flag, the current
 * tier and the one running routine. The buttons have to be set before Initialize, which skips
 * those that are missing. Listeners learn of a new tier through OnTierSelected, not from the click
 * itself.
 */
#pragma once
// The tier selector: a button that shows the current tier and unfolds one button per tier.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/core/ITovBaseInitializable.h"
#include "framework/testmode/TovBaseTestModeTierType.h"

namespace Tov::Base::TestMode::Services {

class TovBaseTestModeButton;

struct TovBaseTestModeTierButtonConfig {
    TovBaseTestModeTierType tierType = TovBaseTestModeTierType::Production;
    engine::Ref<TovBaseTestModeButton> button;
    TovBaseTestModeTierType TierType() const { return tierType; }
    TovBaseTestModeButton* Button() const { return button.Get(); }
};

class TovBaseTestModeTierSelector : public engine::Behaviour, public ITovBaseInitializable {
public:
    using OnComplete = std::function<void()>;
    // Durations are seconds for one button's animation; gaps are the waits between the starts of
    // neighbouring buttons.
    static constexpr float UnfoldDuration = 0.35f;
    static constexpr float UnfoldGap = 0.2f;
    static constexpr float FoldDuration = 0.15f;
    static constexpr float FoldGap = 0.15f;

    // Raised with the new tier after the fold completes, and not when the current tier is clicked
    // again.
    engine::Event<TovBaseTestModeTierType> OnTierSelected;

    // Set by the template.
    std::vector<TovBaseTestModeTierButtonConfig> tierButtonConfigs;
    engine::Ref<TovBaseTestModeButton> tierSelectedButton;
    // The state being moved towards, so it can already be false while buttons are still folding.
    bool areTiersVisible = false;

    void Initialize() override;
    std::vector<TovBaseTestModeButton*> Buttons() const;
    void AnimateSelector(bool animateIn, float duration);
    void ShowSelectedTier(TovBaseTestModeTierType tierType);
    // onComplete runs when the animation reaches its end; a later toggle that interrupts it drops
    // the call.
    void ToggleTierButtons(bool areVisible, OnComplete onComplete = {});
    void ToggleTierButtonsInstantly(bool areVisible);
    void TryStopAllButtonTweens();
    void TryStopAnimationRoutine();
    bool AreTiersVisible() const { return areTiersVisible; }
    TovBaseTestModeTierType SelectedTierType() const { return selectedTierType; }

    void HandleOnTierSelectedButtonClicked();
    void HandleOnTierButtonClicked(const TovBaseTestModeTierButtonConfig& config);

    void OnDestroy() override;

private:
    engine::Routine AnimateButtons(bool areVisible, OnComplete onComplete);
    static bool IsButtonOnClickDenied(const TovBaseTestModeButton* button);

    engine::RoutineHandle buttonsAnimationRoutine;
    // Tells whether buttonsAnimationRoutine refers to a routine that still has to be stopped.
    bool isAnimating = false;
    // Changed by ShowSelectedTier, and compared with a clicked tier to detect a repeat choice.
    TovBaseTestModeTierType selectedTierType = TovBaseTestModeTierType::Production;
};

}  // namespace Tov::Base::TestMode::Services
