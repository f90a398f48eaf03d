/*
 * Keeps one persistent object that decides whether the device may use test mode and drives the
 * overlay that toggles it and picks a tier. Initialize loads the stored data and the overlay; a
 * device already enabled is allowed at once, while others need a request whose reply equals the
 * configured phrase. Both routes set permissionStatus, which IsEnabled combines with the stored
 * flag. The overlay's events then change the stored data through dataManager, so their handlers
 * need Initialize to have run.
 */
#include "framework/testmode/TovBaseTestMode.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Http.h"
#include "framework/core/TovLogger.h"
#include "framework/settings/TovGenericMessagePopUp.h"
#include "framework/testmode/TovBaseTestModeControls.h"

#ifndef BUSGAME_TESTMODE_ADDRESS
#define BUSGAME_TESTMODE_ADDRESS ""
#endif
#ifndef BUSGAME_TESTMODE_PORT
#define BUSGAME_TESTMODE_PORT ""
#endif
#ifndef BUSGAME_TESTMODE_PHRASE
#define BUSGAME_TESTMODE_PHRASE ""
#endif

namespace Tov::Base::TestMode {

using Services::TovBaseTestModeControls;

namespace {

// The first use also registers a reset, so a registry reset clears the reference and the next
// Instance() builds a new object.
engine::Ref<TovBaseTestMode>& InstanceRef() {
    static engine::Ref<TovBaseTestMode> ref;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { ref = nullptr; });
        return true;
    }();
    (void)registered;
    return ref;
}

// An empty optional means the build's own settings apply; a registry reset returns to them.
std::optional<TovBaseTestMode::PermissionSettings>& SettingsOverride() {
    static std::optional<TovBaseTestMode::PermissionSettings> settings;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { settings.reset(); });
        return true;
    }();
    (void)registered;
    return settings;
}

void Log(const std::string& message) {
    TovLogger::Log(TovBaseTestMode::LogTag(), message);
}

const char* const kTierMessageFaces[] = {
    "(╯°□°）╯︵ ┻━┻", "ლ(ಠ_ಠლ)",    "ლ(╥﹏╥ლ)",    "(╬ Ò ‸ Ó)",
    "щ(ºДºщ)",        "( ؕؔʘ̥̥̥̥ ه ؔؕʘ̥̥̥̥ )?", "ヽ༼ ಠ益ಠ ༽ﾉ", "(ノಠ益ಠ)ノ",
};

}  // namespace

const std::string& TovBaseTestMode::LogTag() {
    static const std::string tag = TovLogger::ColorTag("yellow", baseName);
    return tag;
}

const TovBaseTestMode::PermissionSettings& TovBaseTestMode::Settings() {
    static const PermissionSettings build{BUSGAME_TESTMODE_ADDRESS, BUSGAME_TESTMODE_PORT,
                                          BUSGAME_TESTMODE_PHRASE};
    auto& override = SettingsOverride();
    return override ? *override : build;
}

void TovBaseTestMode::SetPermissionSettings(PermissionSettings settings) {
    SettingsOverride() = std::move(settings);
}

// The URL ends in an open query value; the caller appends the current ticks, so that requests
// differ and a cached reply is not used.
std::string TovBaseTestMode::TestModeUrl() {
    return "http://" + Settings().address + ":" + Settings().port + "/test_mode.txt?no_cache=";
}

// Counts 100-nanosecond ticks from the start of year 1 in local time: the epoch constant, plus
// microseconds times 10, plus the zone offset in seconds times 10,000,000. One second after the
// Unix epoch at UTC+1 adds 10,000,000 + 36,000,000,000.
long long TovBaseTestMode::CurrentTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    constexpr long long kTicksAtUnixEpoch = 621355968000000000LL;
    const long long sinceEpoch = duration_cast<microseconds>(now.time_since_epoch()).count() * 10;
    return kTicksAtUnixEpoch + sinceEpoch + static_cast<long long>(local.tm_gmtoff) * 10000000LL;
}

TovBaseTestMode::TovBaseTestMode() = default;
TovBaseTestMode::~TovBaseTestMode() = default;

TovBaseTestMode* TovBaseTestMode::Instance() {
    auto& ref = InstanceRef();
    if (TovBaseTestMode* mode = ref.Get(); mode && !mode->IsDestroying())
        return mode;
    engine::GameObject* go = engine::GameObject::Create(baseName);
    ref = go->AddComponent<TovBaseTestMode>();
    // Keeps the object, and the overlay parented under it, across scene loads.
    engine::DontDestroyOnLoad(go);
    return ref.Get();
}

void TovBaseTestMode::OnDestroy() {
    // Instance() may already have made a replacement while this object was being destroyed, so
    // only a reference to itself is cleared.
    if (InstanceRef().Get() == this)
        InstanceRef() = nullptr;
}

TovBaseTestModeControls* TovBaseTestMode::Controls() const {
    return controls.Get();
}

void TovBaseTestMode::Initialize() {
    if (initialized)
        return;
    // Set before the work, so a repeated call from one of the handlers below returns at once.
    initialized = true;
    Log("Initializing!");
    dataManager = std::make_unique<Services::TovBaseTestModeDataManager>();
    LoadControls();
    if (TovBaseTestModeControls* overlay = controls.Get()) {
        overlay->OnClickTestModeToggle.Add(this, &TovBaseTestMode::Controls_OnClickTestModeToggle);
        overlay->OnClickTestModeCloseButton.Add(this, &TovBaseTestMode::Controls_OnClickTestModeCloseButton);
        overlay->OnTierSelected.Add(this, &TovBaseTestMode::Controls_OnTierSelected);
        overlay->Initialize();
    }
    if (dataManager->Data().IsTestModeEnabled()) {
        permissionStatus = PermissionStatus::Allowed;
        if (TovBaseTestModeControls* overlay = controls.Get()) {
            overlay->EnableControls();
            overlay->DisplayTestMode(dataManager->Data());
        }
    } else {
        StartCoroutine(StartPermissionRequest());
    }
    // Raised on both paths without waiting for the request, so listeners attached before
    // Initialize learn the starting state.
    OnTestModeToggled.Raise(dataManager->Data().IsTestModeEnabled());
}

void TovBaseTestMode::LoadControls() {
    engine::GameObject* go = engine::Templates::Instantiate(TovBaseTestModeControls::ResourceName);
    if (!go)
        return;
    go->SetName(TovBaseTestModeControls::ResourceName);
    go->transform()->SetParent(transform(), false);
    controls = go->GetComponent<TovBaseTestModeControls>();
    if (!controls)
        TovLogger::LogError(LogTag(), "The controls template has no TovBaseTestModeControls.");
}

// Turning the stored flag off disables test mode but leaves the permission Allowed, so it can be
// turned on again without a new request.
bool TovBaseTestMode::IsEnabled() const {
    return dataManager && dataManager->Data().IsTestModeEnabled() &&
           permissionStatus == PermissionStatus::Allowed;
}

TovBaseTestModeTierType TovBaseTestMode::TierType() const {
    return dataManager ? dataManager->Data().TestModeTierType() : TovBaseTestModeTierType::Production;
}

void TovBaseTestMode::Quit() {
    engine::Application::Quit();
}

// Polls the request once a frame and reports one outcome, whether it completes, fails or times
// out. Completion is checked before the time, so a reply that is ready on the frame that would
// pass the limit still counts.
engine::Routine TovBaseTestMode::StartPermissionRequest() {
    Log("Starting permission request.");
    if (!Settings().IsComplete()) {
        // This build names no permission file: the device is simply not allowed.
        Log("Permission request failed.");
        HandleOnPermissionRequestComplete(false);
        co_return;
    }
    // The address is a build setting and is never logged.
    std::shared_ptr<engine::HttpRequest> request =
        engine::Http::Get(TestModeUrl() + std::to_string(CurrentTicks()));
    co_await engine::NextFrame{};
    float elapsed = 0.0f;
    const float timeout = PermissionRequestTimeout;
    for (;;) {
        if (request->isDone()) {
            bool isAllowed = false;
            if (!request->hasError()) {
                // The whole body has to equal the phrase; even a trailing newline refuses the
                // device.
                isAllowed = request->text() == Settings().phrase;
            } else {
                Log("Permission request failed.");
            }
            HandleOnPermissionRequestComplete(isAllowed);
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        if (elapsed > timeout) {
            Log("Permission request timed out.");
            HandleOnPermissionRequestComplete(false);
            request->Abort();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void TovBaseTestMode::HandleOnPermissionRequestComplete(bool isAllowed) {
    Log("Permission request completed.");
    permissionStatus = isAllowed ? PermissionStatus::Allowed : PermissionStatus::Disallowed;
    if (!isAllowed)
        return;
    Log("Enabling controls.");
    if (TovBaseTestModeControls* overlay = controls.Get()) {
        overlay->EnableControls();
        overlay->DisplayTestMode(dataManager->Data());
    }
}

void TovBaseTestMode::Controls_OnClickTestModeToggle() {
    Log("Toggled!");
    // The lines below read the flag back from dataManager, so overlay and listeners see the stored
    // state.
    dataManager->SetIsEnabled(!dataManager->Data().IsTestModeEnabled());
    if (TovBaseTestModeControls* overlay = controls.Get())
        overlay->DisplayTestMode(dataManager->Data());
    OnTestModeToggled.Raise(dataManager->Data().IsTestModeEnabled());
}

void TovBaseTestMode::Controls_OnClickTestModeCloseButton() {
    Log("Closing controls.");
    if (TovBaseTestModeControls* overlay = controls.Get())
        overlay->DisableControls(false);
    OnTestModeHidden.Raise();
}

// The tier is stored only when the pop-up runs its callback, just before quitting; until then
// TierType() returns the old one, so the running session does not change tier.
void TovBaseTestMode::Controls_OnTierSelected(TovBaseTestModeTierType tierType) {
    const std::string tierName = TovBaseTestModeTierTypeName(tierType);
    Log("Selecting Tier " + tierName + ".");
    if (TovBaseTestModeControls* overlay = controls.Get())
        overlay->DisableControls(false);
    const int faces = static_cast<int>(std::size(kTierMessageFaces));
    const std::string message =
        "This app is going to quit now. The next time you open it, Test Mode is going to be set to the " +
        tierName + " tier.\n\n" + kTierMessageFaces[engine::Random::Range(0, faces)];
    // The pop-up holds the callback, so it resolves the Ref first and gives up if this object is
    // gone.
    engine::Ref<TovBaseTestMode> self(this);
    TovGenericMessagePopUp::Show(message, "Oh ok!", [self, tierType] {
        TovBaseTestMode* mode = self.Get();
        if (!mode)
            return;
        mode->dataManager->SetTierType(tierType);
        mode->Quit();
    });
}

}  // namespace Tov::Base::TestMode
