/*
 * Brings the module up in steps that hand over to each other through callbacks. Initialize asks
 * for the language tables, whose arrival requests the page scenes; each page then reports through
 * OnModuleLoaded, and InitializeModules runs when the reports match modulesToLoadCount or when
 * PagesTimeout stops waiting. isAllModuleLoaded makes that last step happen once, whichever path
 * gets there first. The instance and the animate-in request sit in a static state outside the
 * object, so the static accessors also work with no manager.
 */
#include "crosspromotion/core/CPManager.h"

#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/core/CPModule.h"
#include "crosspromotion/data/CPDataManager.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "framework/fetch/TovBaseDataFetcherUrlManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovLogger.h"
#include "framework/language/TovBaseLanguageManager.h"

namespace Tov::CrossPromotion {

namespace {
constexpr const char* kTag = "CPManager";

struct ManagerState {
    engine::Ref<CPManager> instance;
    bool isRequestedToBeAnimateIn = false;
};

// The flag is set before the reset action is added, so the action's own call to State() does not
// add another. It stays outside ManagerState, otherwise a reset would clear it and the next call
// would register again.
ManagerState& State() {
    static ManagerState state;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ResetRegistry::Add([] { State() = ManagerState{}; });
    }
    return state;
}
}  // namespace

CPManager* CPManager::Instance() {
    return State().instance.Get();
}

engine::Camera* CPManager::GetCPCamera() {
    CPManager* m = Instance();
    return m ? m->cpCamera.Get() : nullptr;
}

bool CPManager::IsModuleLanguageLoaded() {
    CPManager* m = Instance();
    return m && m->isModuleLanguageLoaded;
}

bool CPManager::IsAllModuleLoaded() {
    CPManager* m = Instance();
    return m && m->isAllModuleLoaded;
}

bool CPManager::IsRequestedToBeAnimateIn() {
    return State().isRequestedToBeAnimateIn;
}

void CPManager::SetIsRequestedToBeAnimateIn(bool value) {
    State().isRequestedToBeAnimateIn = value;
}

// A reference whose page is gone is left out, so the result can be shorter than cpModulesList. It
// is a copy, and loops over it do not walk the member list while page code runs.
std::vector<CPModule*> CPManager::LiveModules() const {
    std::vector<CPModule*> out;
    for (const auto& ref : cpModulesList)
        if (CPModule* m = ref.Get())
            out.push_back(m);
    return out;
}

CPModule* CPManager::FindModule(CPModuleType type) const {
    for (CPModule* m : LiveModules())
        if (m->ModuleType() == type)
            return m;
    return nullptr;
}

void CPManager::Awake() {
    State().instance = this;
    Initialize();
}

void CPManager::UseDevelopmentBackend() {
    // Lets a developer see teasers, images and pages from a local server in the window.
    const std::string& url = Base::TovBase::Instance()->RuntimeCoreData().baseInformationData.developmentBackendUrl;
    if (url.empty())
        return;
    if (engine::Application::platform() != engine::Application::Platform::Desktop &&
        engine::Application::platform() != engine::Application::Platform::Editor) {
        TovLogger::LogWarning(kTag, "A development backend is for desktop runs only; ignored");
        return;
    }
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        TovLogger::LogError(kTag, "The development backend must be an http or https address; ignored");
        return;
    }
    TovLogger::Log(kTag, "Development backend: " + url);
    Base::Core::TovBaseDataFetcherUrlManager::SetDataUrlBases(url, url, url);
}

void CPManager::Initialize() {
    auto& record = Base::TovBase::Instance()->RuntimeCoreData().crossPromotionInformationData;
    record.version = CPModuleVersion::moduleVersion;
    record.apiVersion = CPModuleVersion::apiVersion;
    UseDevelopmentBackend();
    CPDataManager::Instance()->RegisterOnBackendDataReceived();
    // Captured instead of this because the tables may arrive after the manager is gone.
    engine::Ref<CPManager> self(this);
    Base::Language::TovBaseLanguageManager::Instance()->LoadModuleLanguage(CPLoader::ModuleKey, [self] {
        CPManager* m = self.Get();
        if (!m)
            return;
        m->isModuleLanguageLoaded = true;
        // These calls must all be counted before a page reports: with one counted and one
        // reported, OnModuleLoaded would see 1 == 1 and start early. The full set makes the count
        // 4, settings-only mode 2.
        m->LoadModule(CPModuleType::CPAboutUs);
        m->LoadModule(CPModuleType::CPSettings);
        if (!IsSettingPageOnly()) {
            m->LoadModule(CPModuleType::CPPromo);
            m->LoadModule(CPModuleType::CPNews);
        }
        m->StartCoroutine(m->PagesTimeout());
    });
}

void CPManager::LoadModule(CPModuleType type) {
    modulesToLoadCount++;
    engine::SceneManager::LoadSceneAsync(CPModuleTypeName(type), engine::LoadSceneMode::Additive);
}

engine::Routine CPManager::PagesTimeout() {
    co_await engine::RealSeconds{PagesLoadTimeout};
    if (isAllModuleLoaded)
        co_return;
    TovLogger::LogError(kTag, "Only " + std::to_string(cpModulesList.size()) + " of " +
                                  std::to_string(modulesToLoadCount) +
                                  " page scenes loaded in time; going on without the others");
    InitializeModules();
}

// A page that reports after the timeout is not listed, so FindModule does not return it and its
// Initialize is not called from here. The equality test relies on each page reporting once, which
// CPModule's reported flag ensures.
void CPManager::OnModuleLoaded(CPModule* module) {
    if (isAllModuleLoaded)
        return;
    cpModulesList.emplace_back(module);
    if (static_cast<int>(cpModulesList.size()) == modulesToLoadCount)
        InitializeModules();
}

// Settings come last: their Initialize runs with IsAllModuleLoaded() already true and after
// CPDataManager's Initialize, while the other pages are initialised before both. The event goes
// out at the end, when the listed live pages have been initialised.
void CPManager::InitializeModules() {
    if (isAllModuleLoaded)
        return;
    for (CPModule* m : LiveModules())
        if (m->ModuleType() != CPModuleType::CPSettings)
            m->Initialize();
    isAllModuleLoaded = true;
    CPDataManager::Instance()->Initialize();
    for (CPModule* m : LiveModules())
        if (m->ModuleType() == CPModuleType::CPSettings)
            m->Initialize();
    Base::EventAggregator::TovBaseEventAggregator::GetEvent<Base::EventAggregator::OnModuleInitializedEvent>()
        .Publish(CPLoader::ModuleKey);
}

void CPManager::ShowHideCrossPromotion(CrossPromotionStatus status) {
    StopAllCoroutines();
    crossPromotionStatus = status;
}

void CPManager::OnDestroy() {
    CPLoader::ClearOnScreen();
    cpModulesList.clear();
}

}  // namespace Tov::CrossPromotion
