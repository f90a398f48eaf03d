/*
 * Runs the birth-year check in front of a guarded action. Show finds or instantiates the shared
 * gate, queues the caller's callback and opens the view; the view's button events come back here,
 * digits collect in birthYear, and the fourth one decides. Callbacks get their outcome at that
 * moment, while a delayed coroutine hides or destroys the gate afterwards. The flags isShaking,
 * isCompleted and closing_ mark a gate that is done with its current requests and block the keypad
 * until ShowGate prepares it for a new one.
 */
#include "framework/parentslock/TovParentsLockManager.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovLogger.h"
#include "framework/parentslock/TovParentsLockUIManager.h"

namespace TovParentsLock {

namespace {

constexpr const char* kTag = "TovParentsLockManager";

// Sources set from outside. An empty isKilled means the gate is in force, and an empty currentYear
// means the device clock is used.
struct Hooks {
    std::function<bool()> isKilled;
    std::function<int()> currentYear;
};

// Holds a reference to the gate and does not own it. Read it through the class's instance(), which
// also rules out a gate that is being destroyed.
engine::Ref<TovParentsLockManager>& Instance() {
    static engine::Ref<TovParentsLockManager> instance;
    return instance;
}

Hooks& TheHooks() {
    // A new run starts without the last run's configuration.
    static Hooks& hooks = *[] {
        static Hooks h;
        engine::ResetRegistry::Add([] {
            h = Hooks{};
            Instance() = nullptr;
        });
        return &h;
    }();
    return hooks;
}

int LocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 124 stands for 2024.
    return local.tm_year + 1900;
}

}  // namespace

void TovParentsLockManager::SetKillSwitchSource(std::function<bool()> isKilled) {
    TheHooks().isKilled = std::move(isKilled);
}

void TovParentsLockManager::SetCurrentYearSource(std::function<int()> currentYear) {
    TheHooks().currentYear = std::move(currentYear);
}

int TovParentsLockManager::CurrentYear() {
    return TheHooks().currentYear ? TheHooks().currentYear() : LocalYear();
}

bool TovParentsLockManager::IsKilled() {
    return TheHooks().isKilled && TheHooks().isKilled();
}

TovParentsLockManager* TovParentsLockManager::instance() {
    TovParentsLockManager* live = Instance().Get();
    // A gate on its way out counts as none, so a new request builds another instead of joining one
    // about to vanish.
    return live && !live->IsDestroying() ? live : nullptr;
}

bool TovParentsLockManager::IsActiveAndVisible() {
    TovParentsLockManager* live = instance();
    return live && live->isActiveAndVisible;
}

void TovParentsLockManager::TriggerAnalyticsEvent(AnalyticsEventType type) {
    const char* name = nullptr;
    switch (type) {
        case AnalyticsEventType::Show: name = "Lock_Show"; break;
        case AnalyticsEventType::Cancel: name = "Lock_Close"; break;
        case AnalyticsEventType::Unlocked: name = "Lock_Success"; break;
        case AnalyticsEventType::Failure: name = "Lock_Fail"; break;
    }
    // The name stays null for a value outside the enum, and then nothing is logged.
    if (name)
        Tov::Base::TovAnalytics::LogEventFlurry(name);
}

// Returns a gate whose view is set up and whose three button events are connected, or null when
// the template cannot provide one. The events are connected only on creation, so a reused gate
// does not handle a press twice.
TovParentsLockManager* TovParentsLockManager::ExistingOrMade() {
    if (TovParentsLockManager* live = instance())
        return live;
    engine::GameObject* root = engine::Templates::Instantiate(parentsLockResourcePath);
    TovParentsLockManager* made = root ? root->GetComponent<TovParentsLockManager>() : nullptr;
    UI::TovParentsLockUIManager* ui = made ? made->uiManager.Get() : nullptr;
    if (!ui) {
        TovLogger::LogError(kTag, "The parents lock template is missing or has no manager and view.");
        // An incomplete instance is removed so that it does not stay in the scene.
        if (root)
            engine::Destroy(root);
        return nullptr;
    }
    Instance() = made;
    ui->Setup();
    ui->OnBackButtonPressedEvent.Add(made, &TovParentsLockManager::OnBackButtonPressed);
    ui->OnCloseButtonPressedEvent.Add(made, &TovParentsLockManager::OnCloseButtonPressed);
    ui->OnKeypadButtonPressedEvent.Add(made, &TovParentsLockManager::OnKeypadButtonPressed);
    return made;
}

void TovParentsLockManager::Show(AgeVerificationCallback outcomeCallback, bool fade,
                                 bool destroyAfterAgeVerification) {
    // With the kill switch on, the request passes at once and no gate is made.
    if (IsKilled()) {
        if (outcomeCallback)
            outcomeCallback(true);
        return;
    }
    TovParentsLockManager* gate = ExistingOrMade();
    if (!gate) {
        // Without a gate nobody was checked: never let the action through.
        if (outcomeCallback)
            outcomeCallback(false);
        return;
    }
    gate->customArguments.reset();
    if (outcomeCallback)
        gate->OnAgeVerificationEvent.push_back(std::move(outcomeCallback));
    // The newest request decides how the shared gate fades and whether it is destroyed, also for
    // requests that were already waiting.
    gate->destroyAfterAgeVerification = destroyAfterAgeVerification;
    gate->fadeRequested = fade;
    gate->ShowGate();
}

void TovParentsLockManager::Show(AgeVerificationWithArgumentsCallback outcomeCallback, bool fade,
                                 bool destroyAfterAgeVerification, CustomArguments customArguments) {
    if (IsKilled()) {
        if (outcomeCallback)
            outcomeCallback(true, customArguments);
        return;
    }
    TovParentsLockManager* gate = ExistingOrMade();
    if (!gate) {
        if (outcomeCallback)
            outcomeCallback(false, std::nullopt);
        return;
    }
    // Copied here because the same arguments are moved into the queue below. OnClose answers each
    // callback from its queued pair, so joined requests keep their own arguments.
    gate->customArguments = customArguments;
    if (outcomeCallback)
        gate->OnAgeVerificationWithCustomArgumentsEvent.emplace_back(std::move(outcomeCallback),
                                                                     std::move(customArguments));
    gate->destroyAfterAgeVerification = destroyAfterAgeVerification;
    gate->fadeRequested = fade;
    gate->ShowGate();
}

// Opens the view for a request that is already queued. For example, a second request made after
// two digits keeps those digits, and both callbacks then get the same outcome.
void TovParentsLockManager::ShowGate() {
    UI::TovParentsLockUIManager* ui = uiManager.Get();
    // A request after the last outcome (closing, shaking or hidden) gets a fresh gate; the
    // pending close would otherwise hide it with this request unanswered. A request while
    // digits are being entered joins them.
    if (!isActiveAndVisible || closing_ || isShaking || isCompleted) {
        StopClosing();
        isShaking = false;
        isCompleted = false;
        isAllowToUseCloseButton = true;
        birthYear.clear();
        ui->ResetAgeNumbers();
    }
    TriggerAnalyticsEvent(AnalyticsEventType::Show);
    ui->gameObject()->SetActive(true);
    if (fadeRequested)
        ui->Fade(1);
    else
        ui->FadeInstantly(1);
    isActiveAndVisible = true;
}

// Cancels the delayed close and the view's running animations, so that nothing left from the last
// outcome can act on the gate being reopened.
void TovParentsLockManager::StopClosing() {
    closing_ = false;
    StopAllCoroutines();
    if (UI::TovParentsLockUIManager* ui = uiManager.Get()) {
        ui->StopAllCoroutines();
        ui->ForceShakeToStop();
    }
}

void TovParentsLockManager::Update() {
    if (!engine::Input::GetKeyDown(BACK_KEY))
        return;
    // A hidden gate leaves the back key to whatever is on screen.
    if (!isActiveAndVisible || closing_ || isShaking || isCompleted)
        return;
    // The back key first takes digits away one by one; only with none left does it cancel the
    // gate.
    if (!birthYear.empty()) {
        DeleteLastDigit();
        return;
    }
    // The close starts before the callbacks run. If one of them calls Show, ShowGate then finds
    // the close under way and cancels it, and the new request stays on screen.
    StartClose();
    TriggerAnalyticsEvent(AnalyticsEventType::Cancel);
    OnClose(false);
}

void TovParentsLockManager::OnKeypadButtonPressed(int number) {
    if (isShaking || isCompleted || closing_ || !isActiveAndVisible)
        return;
    if (number < 0 || number > 9)
        return;  // only a single digit can be a digit of a year
    if (birthYear.size() < 4) {
        birthYear.push_back(number);
        if (UI::TovParentsLockUIManager* ui = uiManager.Get())
            ui->SetBirthYearNumbers(birthYear);
    }
    // Runs after each accepted key but does nothing until there are four digits, so no confirm key
    // is needed.
    AgeVerificationCheck();
}

// The caller must make sure there is a digit: pop_back on an empty vector is undefined.
void TovParentsLockManager::DeleteLastDigit() {
    birthYear.pop_back();
    if (UI::TovParentsLockUIManager* ui = uiManager.Get())
        ui->SetBirthYearNumbers(birthYear);
}

void TovParentsLockManager::OnBackButtonPressed() {
    if (birthYear.empty() || isShaking || isCompleted || closing_)
        return;
    DeleteLastDigit();
}

void TovParentsLockManager::OnCloseButtonPressed() {
    // After a wrong year the outcome is given and the gate closes by itself.
    if (!isAllowToUseCloseButton || isShaking || closing_ || !isActiveAndVisible)
        return;
    TriggerAnalyticsEvent(AnalyticsEventType::Cancel);
    StartClose();
    OnClose(false);
}

// Turns four digits into a year and compares calendar years only. In 2024 the digits 1, 9, 8, 5
// give 1985 and age 39, which passes. The limits are inclusive, so 2010 (14) and 1924 (100) pass
// too, while 2012 (12) and a future year such as 2030 (-6) fail.
void TovParentsLockManager::AgeVerificationCheck() {
    if (birthYear.size() != 4)
        return;
    const int year = 1000 * birthYear[0] + 100 * birthYear[1] + 10 * birthYear[2] + birthYear[3];
    const int age = CurrentYear() - year;
    if (age >= MIN_PARENT_AGE && age <= MAX_PARENT_AGE) {
        isCompleted = true;
        isAllowToUseCloseButton = false;
        if (UI::TovParentsLockUIManager* ui = uiManager.Get())
            ui->SetBirthYearNumbers(birthYear);
        TriggerAnalyticsEvent(AnalyticsEventType::Unlocked);
        StartClose();
        OnClose(true);
        return;
    }
    // Set before the shake starts so that further keys and the close button are ignored while the
    // wrong year is shown.
    isShaking = true;
    TriggerAnalyticsEvent(AnalyticsEventType::Failure);
    // The shake may outlast the gate, so its callback holds a reference that it checks first.
    engine::Ref<TovParentsLockManager> self(this);
    UI::TovParentsLockUIManager* ui = uiManager.Get();
    if (ui && (ui->landscapeObjectToShakeAfterError || ui->portraitObjectToShakeAfterError))
        ui->ShakeToShowError([self] {
            if (TovParentsLockManager* gate = self.Get())
                gate->CloseParentsLock();
        });
    else
        StartClose();  // nothing to shake: a wrong year must still close the gate
    // Callers hear of the failure now, not after the shake. It comes last so that a new request
    // made by a callback can stop the shake and start afresh.
    OnClose(false);
}

void TovParentsLockManager::OnClose(bool unlocked) {
    // Taken out first: a callback may make the next request, which must wait for its own outcome.
    auto plain = std::move(OnAgeVerificationEvent);
    auto withArguments = std::move(OnAgeVerificationWithCustomArgumentsEvent);
    OnAgeVerificationEvent.clear();
    OnAgeVerificationWithCustomArgumentsEvent.clear();
    // These loops walk the local lists, so a callback that calls Show can add to the members
    // without disturbing the iteration.
    for (auto& callback : plain)
        callback(unlocked);
    for (auto& [callback, arguments] : withArguments)
        callback(unlocked, unlocked ? std::optional<CustomArguments>(arguments) : std::nullopt);
}

void TovParentsLockManager::CloseParentsLock() {
    StartClose();
}

void TovParentsLockManager::StartClose() {
    // One close at a time: a second call neither restarts the delay nor adds another coroutine.
    if (closing_)
        return;
    closing_ = true;
    StartCoroutine(CloseParentsLockWithDelay());
}

// Waits 0.7 seconds so the last state stays visible, then clears the entry and takes the gate
// away. A request made during the wait stops this coroutine through StopClosing.
engine::Routine TovParentsLockManager::CloseParentsLockWithDelay() {
    co_await engine::Seconds{TIME_TO_CLOSE_PARENTS_LOCK};
    closing_ = false;
    UI::TovParentsLockUIManager* ui = uiManager.Get();
    if (ui) {
        ui->StopAllCoroutines();
        ui->ForceShakeToStop();
    }
    birthYear.clear();
    if (ui)
        ui->ResetAgeNumbers();
    isActiveAndVisible = false;
    isAllowToUseCloseButton = true;
    if (destroyAfterAgeVerification || !ui) {
        DestroyParentsLock();
        co_return;
    }
    if (fadeRequested) {
        // The fade ends later, when the view or the gate may be gone, so each is held by reference
        // and checked on its own.
        engine::Ref<TovParentsLockManager> self(this);
        engine::Ref<UI::TovParentsLockUIManager> view(ui);
        ui->Fade(0, [self, view] {
            if (UI::TovParentsLockUIManager* v = view.Get())
                v->gameObject()->SetActive(false);
            if (TovParentsLockManager* gate = self.Get())
                gate->DestroyParentsLock();
        });
        co_return;
    }
    ui->FadeInstantly(0);
}

void TovParentsLockManager::DestroyParentsLock() {
    OnAgeVerificationEvent.clear();
    OnAgeVerificationWithCustomArgumentsEvent.clear();
    // Forgets the shared reference only if it still points here, so a newer gate would not be
    // lost.
    if (Instance().Get() == this)
        Instance() = nullptr;
    engine::Destroy(gameObject());
}

void TovParentsLockManager::ForceClose(std::optional<bool> destroyAfter) {
    TovParentsLockManager* gate = instance();
    if (!gate)
        return;
    // Dropped, not kept: the next request's outcome is not theirs.
    gate->OnAgeVerificationEvent.clear();
    gate->OnAgeVerificationWithCustomArgumentsEvent.clear();
    // The delayed close is a coroutine on this component, so it is started only while the
    // component is active and enabled.
    if (gate->isActiveAndEnabled())
        gate->StartClose();
    if (destroyAfter.has_value())
        gate->DestroyParentsLock();
}

}  // namespace TovParentsLock
