/*
 * Passes button presses on as events and drives whichever of two canvas groups fits the screen.
 * Setup has to come first: it stores the chosen group in currentCanvasGroup and fills
 * birthYearNumbersText, and the digit and fade operations do nothing until then. Fades and shakes
 * run as coroutines over many frames, so they look their objects up again after each wait. The
 * shake finds its row through the active canvas and keeps its resting place in shakeTarget_ and
 * shakeRest_.
 */
#include "framework/parentslock/TovParentsLockUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "framework/parentslock/TovParentsLockUIEnteredDigit.h"
#include "framework/tween/TovTweenTransform.h"

namespace TovParentsLock::UI {

using Tov::Base::Tween::TovTweenEaseType;
using Tov::Base::Tween::TovTweenTransform;

void TovParentsLockUIManager::OnKeypadButtonPressedUI(int number) {
    // A second finger would let a child mash two keys at once.
    if (engine::Input::touchCount() >= 2)
        return;
    OnKeypadButtonPressedEvent.Raise(number);
}

void TovParentsLockUIManager::OnBackButtonPressedUI() {
    OnBackButtonPressedEvent.Raise();
}

void TovParentsLockUIManager::OnCloseButtonPressedUI() {
    OnCloseButtonPressedEvent.Raise();
}

// A square screen counts as portrait, because the width must be strictly greater.
bool TovParentsLockUIManager::IsLandscapeModeOn() const {
    return engine::Screen::width() > engine::Screen::height();
}

void TovParentsLockUIManager::Setup() {
    const bool landscape = IsLandscapeModeOn();
    engine::CanvasGroup* active = landscape ? landscapeCanvas.Get() : portraitCanvas.Get();
    engine::CanvasGroup* inactive = landscape ? portraitCanvas.Get() : landscapeCanvas.Get();
    if (active)
        active->gameObject()->SetActive(true);
    if (inactive)
        inactive->gameObject()->SetActive(false);
    currentCanvasGroup = active;
    // Drops the texts of an earlier layout and leaves four empty references, even when there is no
    // canvas to use. Later code can index the row and just skips the empty places.
    birthYearNumbersText.assign(YEAR_DIGIT_COUNT, engine::Ref<engine::Text>());
    if (!active)
        return;
    // The layout starts invisible and appears through Fade or FadeInstantly.
    active->alpha = 0;
    for (auto* digit : active->gameObject()->GetComponentsInChildren<TovParentsLockUIEnteredDigit>(true)) {
        if (digit->digitPlace < 0 || digit->digitPlace >= YEAR_DIGIT_COUNT)
            continue;  // a misplaced digit text would index past the row
        // Two digit texts with the same digitPlace share one slot, and the later one found wins.
        birthYearNumbersText[static_cast<size_t>(digit->digitPlace)] =
            digit->gameObject()->GetComponent<engine::Text>();
    }
    ResetAgeNumbers();
}

void TovParentsLockUIManager::SetBirthYearNumbers(const std::vector<int>& numbers) {
    // Hiding all the digits first lets a shorter list replace a longer one: {1, 9} shows places 0
    // and 1 and leaves 2 and 3 hidden. Numbers past the fourth are ignored.
    ResetAgeNumbers();
    for (size_t i = 0; i < numbers.size() && i < birthYearNumbersText.size(); ++i) {
        if (engine::Text* text = birthYearNumbersText[i].Get()) {
            text->SetText(std::to_string(numbers[i]));
            text->gameObject()->SetActive(true);
        }
    }
}

void TovParentsLockUIManager::ResetAgeNumbers() {
    for (auto& ref : birthYearNumbersText)
        if (engine::Text* text = ref.Get())
            text->gameObject()->SetActive(false);
}

void TovParentsLockUIManager::SetTouchCatching(float targetAlpha) {
    if (engine::CanvasGroup* group = currentCanvasGroup.Get()) {
        // Touches follow the target and not the present alpha, so a layout fading out stops taking
        // presses at once and one fading in takes them from the first step.
        const bool catches = !engine::Mathf::Approximately(targetAlpha, 0.0f);
        group->blocksRaycasts = catches;
        group->interactable = catches;
    }
}

void TovParentsLockUIManager::Fade(float targetAlpha, std::function<void()> onFadeFinished) {
    StartCoroutine(FadeMotion(targetAlpha, std::move(onFadeFinished)));
}

void TovParentsLockUIManager::FadeInstantly(float targetAlpha) {
    SetTouchCatching(targetAlpha);
    if (engine::CanvasGroup* group = currentCanvasGroup.Get())
        group->alpha = targetAlpha;
}

// Moves alpha by 0.07 every 0.01 seconds, so a fade from 0 to 1 takes 15 steps, the last one
// shortened. The exact comparison below works because MoveTowards lands on the target instead of
// passing it. If alpha is already there, the callback comes without any wait.
engine::Routine TovParentsLockUIManager::FadeMotion(float targetAlpha, std::function<void()> onFadeFinished) {
    SetTouchCatching(targetAlpha);
    while (true) {
        engine::CanvasGroup* group = currentCanvasGroup.Get();
        // The group can vanish during a wait; the fade then ends without calling onFadeFinished.
        if (!group)
            co_return;
        if (group->alpha == targetAlpha) {
            if (onFadeFinished)
                onFadeFinished();
            co_return;
        }
        group->alpha = engine::Mathf::MoveTowards(group->alpha, targetAlpha, FADE_CANVAS_STEP);
        co_await engine::Seconds{FADE_CANVAS_DELTA};
    }
}

engine::RectTransform* TovParentsLockUIManager::ActiveShakeTarget() const {
    if (landscapeCanvas && landscapeCanvas->gameObject()->activeSelf())
        return landscapeObjectToShakeAfterError.Get();
    if (portraitCanvas && portraitCanvas->gameObject()->activeSelf())
        return portraitObjectToShakeAfterError.Get();
    return nullptr;
}

void TovParentsLockUIManager::ShakeToShowError(std::function<void()> onMotionFinished) {
    // The caller waits for the call back to take input again: it comes even when the
    // active layout has no row to shake or the motion cannot run.
    engine::RectTransform* target = ActiveShakeTarget();
    if (!target || !gameObject()->activeInHierarchy()) {
        if (onMotionFinished)
            onMotionFinished();
        return;
    }
    // The resting place is read only when the row changes. A shake begun while the same row is
    // still displaced would otherwise take that displaced position as its home.
    if (shakeTarget_.Get() != target) {
        shakeTarget_ = target;
        shakeRest_ = target->anchoredPosition();
    }
    StartCoroutine(ShakeMotion(target, std::move(onMotionFinished)));
}

engine::Routine TovParentsLockUIManager::ShakeMotion(engine::Ref<engine::RectTransform> target,
                                                     std::function<void()> onMotionFinished) {
    // Copied before the first wait, so this shake keeps one centre throughout. With x0 = 100 the
    // row goes to 94, then 112, 88, 112, 88 and so on for eight moves, and then back to 100.
    const float x0 = shakeRest_.x;
    const float y = shakeRest_.y;
    const float left = x0 - SHAKE_OFFSET;
    const float right = x0 + SHAKE_OFFSET;
    // Each wait outlasts its move by 0.03 seconds, so one tween is over before the next starts on
    // the same row.
    const float wait = SHAKE_DURATION + SHAKE_PAUSE;
    auto lost = [&] {
        if (onMotionFinished)
            onMotionFinished();
    };
    if (!target) {
        lost();
        co_return;
    }
    TovTweenTransform::TovMoveLocal(target.Get(), engine::Vector2{x0 - SHAKE_OFFSET / 2, y}, SHAKE_DURATION,
                                    TovTweenEaseType::QuadIn);
    co_await engine::Seconds{wait};
    for (int i = 0; i < 8; ++i) {
        // The row may be destroyed while the coroutine waits, so it is checked before each use.
        // The callback still has to come, because the caller is waiting for it.
        if (!target) {
            lost();
            co_return;
        }
        TovTweenTransform::TovMoveLocal(target.Get(), engine::Vector2{i % 2 == 0 ? right : left, y},
                                        SHAKE_DURATION, TovTweenEaseType::LinearEaseIn);
        co_await engine::Seconds{wait};
    }
    if (!target) {
        lost();
        co_return;
    }
    // The last move brings the row home, so a kept gate shakes around the same place next time.
    TovTweenTransform::TovMoveLocal(target.Get(), engine::Vector2{x0, y}, SHAKE_DURATION,
                                    TovTweenEaseType::LinearEaseOut, std::move(onMotionFinished));
}

void TovParentsLockUIManager::ForceShakeToStop() {
    engine::RectTransform* target = ActiveShakeTarget();
    if (!target)
        return;
    // Tweens are stopped before the position is set, or a running one could move the row away
    // again.
    TovTweenTransform::StopAll(target);
    // shakeRest_ belongs to shakeTarget_ alone; a row that has never been shaken has no recorded
    // place to return to.
    if (shakeTarget_.Get() == target)
        target->SetAnchoredPosition(shakeRest_);
}

}  // namespace TovParentsLock::UI
