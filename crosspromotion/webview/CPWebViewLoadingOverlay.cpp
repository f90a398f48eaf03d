/*
 * Builds the shared loading overlay from code, keeps a reference to the one instance, and opens
 * and closes it. GetInstance creates the overlay when there is none, while Existing only looks.
 * Two things are tracked apart: state says whether the overlay has been opened and not yet closed,
 * and IsVisible whether its layout is active. HideLoading changes only the second, so after it
 * ShowLoading does nothing until CloseLoadingOverlay has run. Opening and closing also set and
 * clear the overlay's on-screen mark in CPLoader.
 */
#include "crosspromotion/webview/CPWebViewLoadingOverlay.h"

#include "crosspromotion/core/CPLoader.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "framework/parentslock/TovParentsLockManager.h"
#include "framework/settings/TovGameSettingsController.h"
#include "framework/settings/TovGenericMessagePopUp.h"

namespace Tov::CrossPromotion {

namespace {
constexpr const char* kScreenSource = "overlay";

// The reset callback empties the reference through Ref() itself, so resetRegistered is set before
// the callback is handed over and a nested call cannot register it again.
engine::Ref<CPWebViewLoadingOverlay>& Ref() {
    static engine::Ref<CPWebViewLoadingOverlay> ref;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ResetRegistry::Add([] { Ref() = nullptr; });
    }
    return ref;
}

engine::GameObject* Layout(const char* name, engine::Transform* parent, CPWebViewLoadingOverlay* overlay) {
    engine::RectTransform* rt = engine::UIBuilder::Stretched(name, parent);
    engine::RectTransform* spinner = engine::UIBuilder::Rect("LoadingSprite", rt->transform(), {0, 0}, {120, 120});
    spinner->gameObject()->AddComponent<engine::Image>()->SetColor({1, 0.8f, 0.2f, 1});
    engine::UIBuilder::Label("LoadingText", spinner->transform(), {0, -100}, {400, 60}, 36, engine::Color::white())
        ->SetText("Loading...");
    engine::RectTransform* home = engine::UIBuilder::Rect("HomeButton", rt->transform(), {-430, 300}, {120, 120});
    home->gameObject()->AddComponent<engine::Image>()->SetColor({0.95f, 0.4f, 0.3f, 1});
    engine::UIBuilder::Label("Text", home->transform(), {0, 0}, {120, 120}, 40, engine::Color::white())->SetText("X");
    // The button holds a Ref, so a press after the overlay is gone finds null and does nothing.
    engine::Ref<CPWebViewLoadingOverlay> ref(overlay);
    home->gameObject()->AddComponent<engine::Button>()->onClick.Add(
        overlay, "HomeButtonLogic", std::function<void()>([ref] {
            if (CPWebViewLoadingOverlay* o = ref.Get())
                o->HomeButtonLogic();
        }));
    engine::RectTransform* panel = engine::UIBuilder::Rect("PopUpPanel", rt->transform(), {0, 0}, {600, 300});
    panel->gameObject()->AddComponent<engine::Image>()->SetColor({1, 1, 1, 1});
    engine::UIBuilder::Label("Text", panel->transform(), {0, 0}, {560, 260}, 32, engine::Color::black())
        ->SetText("Connection problem");
    if (!overlay->loadingSprite) {
        overlay->loadingSprite = spinner->gameObject();
        overlay->popUpPanel = panel->gameObject();
    }
    return rt->gameObject();
}

engine::GameObject* BuildOverlay() {
    engine::GameObject* root = engine::UIBuilder::OverlayCanvas(CPWebViewLoadingOverlay::TemplateName, 1000);
    auto* overlay = root->AddComponent<CPWebViewLoadingOverlay>();
    engine::RectTransform* bg = engine::UIBuilder::Stretched("LoadingOverlayBG", root->transform());
    bg->gameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.3f, 0.6f, 1});
    overlay->loadingOverlayBG = bg->gameObject();
    overlay->landscape = Layout("Landscape", root->transform(), overlay);
    overlay->portrait = Layout("Portrait", root->transform(), overlay);
    // Starts hidden, in line with the initial State::Close; ShowLoading switches on the background
    // and the one chosen layout.
    bg->gameObject()->SetActive(false);
    overlay->landscape->SetActive(false);
    overlay->portrait->SetActive(false);
    engine::UIBuilder::EnsureEventSystem(root->transform());
    return root;
}
}  // namespace

void CPWebViewLoadingOverlay::RegisterTemplate() {
    engine::Templates::Register(TemplateName, BuildOverlay);
}

CPWebViewLoadingOverlay* CPWebViewLoadingOverlay::Existing() {
    return Ref().Get();
}

// Makes a new instance when the reference is empty, and returns null when the template yields no
// object, so callers have to test the result.
CPWebViewLoadingOverlay* CPWebViewLoadingOverlay::GetInstance() {
    auto& ref = Ref();
    if (!ref) {
        engine::GameObject* go = engine::Templates::Instantiate(TemplateName);
        if (!go)
            return nullptr;
        go->SetName(TemplateName);
        CPWebViewLoadingOverlay* overlay = go->GetComponent<CPWebViewLoadingOverlay>();
        ref = overlay;
        // Chosen once per instance: 1920 x 1080 takes landscape, 1080 x 1920 portrait, and a
        // square screen portrait too, since the test is a strict greater-than.
        const bool wide = engine::Screen::width() > engine::Screen::height();
        overlay->loadingCanvas = wide ? overlay->landscape : overlay->portrait;
        if (engine::GameObject* p = overlay->popUpPanel.Get())
            p->SetActive(false);
    }
    return ref.Get();
}

bool CPWebViewLoadingOverlay::IsVisible() const {
    engine::GameObject* c = loadingCanvas.Get();
    return c && c->activeInHierarchy();
}

void CPWebViewLoadingOverlay::ShowLoading() {
    if (state != State::Close)
        return;
    state = State::Open;
    CPLoader::SetIsModuleOnScreen(kScreenSource, true);
    for (auto* go : {loadingOverlayBG.Get(), loadingCanvas.Get(), loadingSprite.Get()})
        if (go)
            go->SetActive(true);
    if (engine::GameObject* p = popUpPanel.Get())
        p->SetActive(false);
}

// Leaves state at Open, so the web page can take the overlay's place and CloseLoadingOverlay can
// still do the full close later.
void CPWebViewLoadingOverlay::HideLoading() {
    for (auto* go : {loadingOverlayBG.Get(), loadingCanvas.Get(), popUpPanel.Get()})
        if (go)
            go->SetActive(false);
    // Only the connection message this overlay asked for; another pop-up stays.
    if (popUpOpen) {
        popUpOpen = false;
        TovGenericMessagePopUp::Close();
    }
}

// Does nothing when already closed or while the parents lock is up; in the second case the overlay
// stays open and a later call has to close it.
void CPWebViewLoadingOverlay::CloseLoadingOverlay(bool sendCallback) {
    if (state != State::Open || TovParentsLock::TovParentsLockManager::IsActiveAndVisible())
        return;
    // Set before the event, so a listener that leads back here, for example through
    // CPWebView::OnWebViewCloseRequested, stops at the check above. Listeners run before this
    // method restores the sound and hides the overlay.
    state = State::Close;
    if (sendCallback)
        OnCloseLoadingOverlay.Raise();
    Base::GameSettings::TovGameSettingsController::UnMuteAll(false);
    CPLoader::SetIsModuleOnScreen(kScreenSource, false);
    HideLoading();
    if (engine::GameObject* bg = loadingOverlayBG.Get())
        bg->SetActive(false);
}

void CPWebViewLoadingOverlay::ShowOverlayBG() {
    if (engine::GameObject* bg = loadingOverlayBG.Get())
        bg->SetActive(true);
}

// Swaps the spinner for the overlay's own panel and leaves state alone; ShowMessage uses the
// shared pop-up instead.
void CPWebViewLoadingOverlay::ShowConectionProblemPopUp() {
    if (engine::GameObject* s = loadingSprite.Get())
        s->SetActive(false);
    if (engine::GameObject* p = popUpPanel.Get())
        p->SetActive(true);
}

void CPWebViewLoadingOverlay::CloseConectionProblemPopUp() {
    if (engine::GameObject* p = popUpPanel.Get())
        p->SetActive(false);
    if (engine::GameObject* s = loadingSprite.Get())
        s->SetActive(true);
}

void CPWebViewLoadingOverlay::ShowMessage(const std::string& text, const std::string& button) {
    popUpOpen = true;
    TovGenericMessagePopUp::Show(text, button, {});
}

// Goes by state rather than IsVisible, so Escape is still answered after HideLoading.
void CPWebViewLoadingOverlay::Update() {
    if (state == State::Open && !TovParentsLock::TovParentsLockManager::IsActiveAndVisible() &&
        engine::Input::GetKeyDown(engine::KeyCode::Escape))
        CloseLoadingOverlay(true);
}

// An instance that is no longer the registered one must not clear its successor's reference or
// on-screen mark.
void CPWebViewLoadingOverlay::OnDestroy() {
    if (Ref().Get() == this) {
        Ref() = nullptr;
        CPLoader::SetIsModuleOnScreen(kScreenSource, false);
    }
}

}  // namespace Tov::CrossPromotion
