#pragma once
// The parental gate: a birth-year keypad in front of actions meant for grown-ups. Requests
// share one gate; every request waiting when the outcome comes is called once with it.
// Only the digits this code holds are checked, never what the view shows.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/input/KeyCode.h"

namespace TovParentsLock {

namespace UI {
class TovParentsLockUIManager;
}

using CustomArguments = std::map<std::string, engine::Value>;

class TovParentsLockManager : public engine::Behaviour {
public:
    static constexpr int MIN_PARENT_AGE = 14;
    static constexpr int MAX_PARENT_AGE = 100;
    static constexpr float TIME_TO_CLOSE_PARENTS_LOCK = 0.7f;
    static constexpr engine::KeyCode BACK_KEY = engine::KeyCode::Escape;
    static constexpr const char* parentsLockResourcePath = "TovParentsLock";

    enum class AnalyticsEventType { Show = 0, Cancel = 1, Unlocked = 2, Failure = 3 };

    using AgeVerificationCallback = std::function<void(bool)>;
    // The arguments are the request's own on a pass, none on a failure or cancel.
    using AgeVerificationWithArgumentsCallback =
        std::function<void(bool, const std::optional<CustomArguments>&)>;

    std::vector<AgeVerificationCallback> OnAgeVerificationEvent;
    // Each callback with the arguments of the request that added it.
    std::vector<std::pair<AgeVerificationWithArgumentsCallback, CustomArguments>>
        OnAgeVerificationWithCustomArgumentsEvent;
    engine::Ref<UI::TovParentsLockUIManager> uiManager;
    std::optional<CustomArguments> customArguments;
    std::vector<int> birthYear;
    bool destroyAfterAgeVerification = false;
    bool isShaking = false;
    bool isCompleted = false;
    bool isAllowToUseCloseButton = true;
    bool fadeRequested = false;
    bool isActiveAndVisible = false;

    static void Show(AgeVerificationCallback outcomeCallback, bool fade, bool destroyAfterAgeVerification);
    static void Show(AgeVerificationWithArgumentsCallback outcomeCallback, bool fade,
                     bool destroyAfterAgeVerification, CustomArguments customArguments);
    // Closes without an outcome; the waiting requests are dropped.
    static void ForceClose(std::optional<bool> destroyAfter = std::nullopt);
    static bool IsActiveAndVisible();
    static bool IsKilled();
    // The live gate, or null.
    static TovParentsLockManager* instance();

    void CloseParentsLock();
    void Update() override;

    // The runtime configuration's killParentsLock, set by the framework root once it holds
    // the configuration (false until set).
    static void SetKillSwitchSource(std::function<bool()> isKilled);
    // The device's local calendar year (tests pin it).
    static void SetCurrentYearSource(std::function<int()> currentYear);
    static int CurrentYear();
    static void TriggerAnalyticsEvent(AnalyticsEventType type);

private:
    static TovParentsLockManager* ExistingOrMade();
    void ShowGate();
    void OnKeypadButtonPressed(int number);
    void OnBackButtonPressed();
    void OnCloseButtonPressed();
    void DeleteLastDigit();
    void AgeVerificationCheck();
    void OnClose(bool unlocked);
    void StartClose();
    void StopClosing();
    void DestroyParentsLock();
    engine::Routine CloseParentsLockWithDelay();

    bool closing_ = false;  // the close routine is under way: the outcome is given
};

}  // namespace TovParentsLock
