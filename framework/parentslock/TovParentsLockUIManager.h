#pragma once
// The gate's view: picks the layout once, shows the entered digits, fades the layout's
// canvas group and shakes its digit row after a wrong year. Button presses arrive through
// the On...UI operations and leave as events; the manager decides what they mean.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace TovParentsLock::UI {

class TovParentsLockUIManager : public engine::Behaviour {
public:
    static constexpr int YEAR_DIGIT_COUNT = 4;
    static constexpr float FADE_CANVAS_DELTA = 0.01f;
    static constexpr float FADE_CANVAS_STEP = 0.07f;
    static constexpr float SHAKE_OFFSET = 12.0f;
    static constexpr float SHAKE_DURATION = 0.1f;
    static constexpr float SHAKE_PAUSE = 0.03f;

    using OnButtonPressed = engine::Event<>;
    using OnKeypadButtonPressed = engine::Event<int>;
    OnButtonPressed OnBackButtonPressedEvent;
    OnButtonPressed OnCloseButtonPressedEvent;
    OnKeypadButtonPressed OnKeypadButtonPressedEvent;

    engine::Ref<engine::CanvasGroup> landscapeCanvas;
    engine::Ref<engine::CanvasGroup> portraitCanvas;
    engine::Ref<engine::RectTransform> landscapeObjectToShakeAfterError;
    engine::Ref<engine::RectTransform> portraitObjectToShakeAfterError;
    std::vector<engine::Ref<engine::Text>> birthYearNumbersText;
    engine::Ref<engine::CanvasGroup> currentCanvasGroup;

    // Bound to the template's buttons.
    void OnKeypadButtonPressedUI(int number);
    void OnBackButtonPressedUI();
    void OnCloseButtonPressedUI();

    void Setup();
    void SetBirthYearNumbers(const std::vector<int>& numbers);
    void ResetAgeNumbers();
    void Fade(float targetAlpha, std::function<void()> onFadeFinished = {});
    void FadeInstantly(float targetAlpha);
    void ShakeToShowError(std::function<void()> onMotionFinished);
    void ForceShakeToStop();
    bool IsLandscapeModeOn() const;

private:
    engine::Routine FadeMotion(float targetAlpha, std::function<void()> onFadeFinished);
    engine::Routine ShakeMotion(engine::Ref<engine::RectTransform> target, std::function<void()> onMotionFinished);
    engine::RectTransform* ActiveShakeTarget() const;
    void SetTouchCatching(float targetAlpha);

    // Where the shaken row rests; a shake always ends (or is stopped) there.
    engine::Ref<engine::RectTransform> shakeTarget_;
    engine::Vector2 shakeRest_{};
};

}  // namespace TovParentsLock::UI
