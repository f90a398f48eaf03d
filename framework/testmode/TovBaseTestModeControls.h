#pragma once
// The developer's control panel of test mode: the toggle, the tier selector and the close
// button on a panel that can be dragged anywhere and snaps to the top, left or right edge
// of the overlay area; it moves below the developer console while that is open. It only
// reports clicks; test mode decides what they do. Built from the template
// "TovBaseTestModeControls".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/core/ITovBaseInitializable.h"
#include "framework/core/TovConsole.h"
#include "framework/testmode/TovBaseTestModeButtonConfig.h"
#include "framework/testmode/TovBaseTestModeData.h"

namespace engine {
class RectTransform;
struct PointerEventData;
}  // namespace engine

namespace Tov::Base::TestMode::Services {

class TovBaseTestModeButton;
class TovBaseTestModeTierSelector;

class TovBaseTestModeControls : public engine::Behaviour,
                                public ITovBaseInitializable,
                                public TovConsole::ITovConsoleListener {
public:
    using OnComplete = std::function<void()>;
    static constexpr const char* ResourceName = "TovBaseTestModeControls";
    static constexpr float ConsoleHeightFactor = 2.3f;
    static constexpr float ShowDuration = 0.6f;
    static constexpr float HideDuration = 0.3f;

    engine::Event<> OnClickTestModeToggle;
    engine::Event<> OnClickTestModeCloseButton;
    engine::Event<TovBaseTestModeTierType> OnTierSelected;

    // Set by the template.
    TovBaseTestModeButtonSettings modeToggleSettings;
    engine::Ref<TovBaseTestModeButton> modeToggle;
    engine::Ref<TovBaseTestModeButton> closeButton;
    engine::Ref<TovBaseTestModeTierSelector> tierSelector;
    engine::Ref<engine::RectTransform> contentTransform;

    void Initialize() override;
    void EnableControls();
    void DisableControls(bool immediately);
    void DisplayTestMode(const TovBaseTestModeData& data);
    void HandleOnConsoleToggled(bool isVisible) override;

    // The resting place a panel let go at `position` (anchored, with `turned` rotation) snaps to.
    struct Placement {
        engine::Vector2 position;
        float rotationZ = 0.0f;
    };
    Placement RestingPlaceFor(const engine::Vector2& position, bool turned) const;
    // max(distance / 500, 2) seconds.
    float CalculateMovementTime(const engine::Vector2& contentPosition) const;
    bool IsContentCoveredByConsole() const;

    engine::Vector2 LastContentPosition() const { return lastContentPosition; }
    engine::Vector3 LastContentRotation() const { return lastContentRotation; }
    bool HasConsoleMovedContent() const { return hasConsoleMovedContent; }
    bool IsShownTestModeEnabled() const { return shownTestModeEnabled; }
    TovBaseTestModeTierType ShownTier() const;
    const std::vector<engine::Ref<TovBaseTestModeButton>>& AllButtons() const { return allButtons; }

    void HandleOnButtonBeginDrag(engine::PointerEventData& data);
    void HandleOnButtonDrag(engine::PointerEventData& data);
    void HandleOnButtonEndDrag(engine::PointerEventData& data);
    void HandleOnModeToggleClicked();
    void HandleOnCloseButtonClicked();
    void HandleOnTierSelected(TovBaseTestModeTierType tierType);

    void OnDestroy() override;

private:
    void RegisterButtons();
    void ToggleButtonsAlpha(bool isTransparent);
    void MoveContentBelowConsole();
    void MoveContent(const engine::Vector2& contentPosition, const engine::Vector3& contentRotation);
    void TryStopControlsContentTween();
    engine::Routine AnimateControls(bool animateIn, OnComplete onComplete);
    bool IsButtonOnClickDenied(const TovBaseTestModeButton* button) const;
    engine::Rect AreaRect() const;
    engine::Rect ContentRect() const;
    bool ScreenToArea(const engine::Vector2& screen, engine::PointerEventData& data,
                      engine::Vector2& out) const;

    engine::Ref<engine::RectTransform> controlsTransform;
    std::vector<engine::Ref<TovBaseTestModeButton>> allButtons;
    engine::Vector2 dragPositionOffset{0, 0};
    engine::Vector2 dragPosition{0, 0};
    engine::Vector2 lastContentPosition{0, 0};
    engine::Vector3 lastContentRotation{0, 0, 0};
    bool hasConsoleMovedContent = false;
    bool shownTestModeEnabled = false;
    bool registeredWithConsole = false;
    engine::RoutineHandle animateRoutine;
    bool isAnimating = false;
};

void RegisterTovBaseTestModeControlsTemplate();

}  // namespace Tov::Base::TestMode::Services
