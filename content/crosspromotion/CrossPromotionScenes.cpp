#include "content/crosspromotion/CrossPromotionScenes.h"

#include <functional>
#include <string>

#include "crosspromotion/aboutus/CPAboutUsManager.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPTweenerInOut.h"
#include "crosspromotion/pages/CPNewsManager.h"
#include "crosspromotion/settings/CPSettingsUIManager.h"
#include "crosspromotion/settings/CPSettingsUIModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace content {

namespace {

using namespace Tov::CrossPromotion;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr int kTeaserOrder = 500;  // over the menu's own interface
constexpr int kPageOrder = 600;

engine::RectTransform* Box(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size,
                           const Color& color) {
    engine::RectTransform* rt = engine::UIBuilder::Rect(name, parent, pos, size);
    rt->gameObject()->AddComponent<engine::Image>()->SetColor(color);
    return rt;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size, int fontSize,
                    const std::string& text, const Color& color = Color::black()) {
    engine::Text* t = engine::UIBuilder::Label(name, parent, pos, size, fontSize, color);
    t->SetText(text);
    return t;
}

// A button whose press calls `press` on the live component `target`.
template <class T>
engine::RectTransform* ButtonBox(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size,
                                 const Color& color, const std::string& text, T* target,
                                 std::function<void(T*)> press) {
    engine::RectTransform* rt = Box(name, parent, pos, size, color);
    Label("Text", rt->transform(), {0, 0}, size, 30, text);
    engine::Ref<T> ref(target);
    rt->gameObject()->AddComponent<engine::Button>()->onClick.Add(target, name, std::function<void()>([ref, press] {
                                                                      if (T* t = ref.Get())
                                                                          press(t);
                                                                  }));
    return rt;
}

engine::Canvas* PageCanvas(const std::string& name, int order) {
    GameObject* root = engine::UIBuilder::OverlayCanvas(name, order);
    engine::UIBuilder::EnsureEventSystem(root->transform());
    return root->GetComponent<engine::Canvas>();
}

// A teaser: hidden and scaled to zero until the controller scales it in.
CPTweenerInOut* Teaser(engine::RectTransform* rt) {
    auto* tweener = rt->gameObject()->AddComponent<CPTweenerInOut>();
    rt->transform()->SetLocalScale({0, 0, 0});
    rt->gameObject()->SetActive(false);
    return tweener;
}

}  // namespace

void CrossPromotionScenes::AddToBuild() {
    engine::SceneManager::AddToBuild("CPMain", &BuildMain);
    engine::SceneManager::AddToBuild("CPAboutUs", &BuildAboutUs);
    engine::SceneManager::AddToBuild("CPSettings", &BuildSettings);
    engine::SceneManager::AddToBuild("CPPromo", &BuildPromo);
    engine::SceneManager::AddToBuild("CPNews", &BuildNews);
}

void CrossPromotionScenes::BuildMain() {
    GameObject* cameraObject = GameObject::Create("CPCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->depth = 90;
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->cullingMask = 0;
    GameObject* managerObject = GameObject::Create("CPManager");
    // The camera is set before the manager wakes and starts the module.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<CPManager>();
    manager->cpCamera = camera;
    managerObject->SetActive(true);
}

void CrossPromotionScenes::BuildAboutUs() {
    engine::Canvas* canvas = PageCanvas("CPAboutUsCanvas", kTeaserOrder);
    GameObject* pageObject = GameObject::Create("CPAboutUsManager");
    auto* page = pageObject->AddComponent<CPAboutUsManager>();
    page->canvas = canvas;

    engine::RectTransform* button =
        ButtonBox<CPAboutUsManager>("ParentsButton", canvas->transform(), {-430, 310}, {140, 110}, {0.3f, 0.6f, 0.9f, 1},
                                    "Parents", page, [](CPAboutUsManager* p) { p->AboutUsButtonLogic(); });
    page->cpTweener = Teaser(button);

    engine::Canvas* panelCanvas = PageCanvas("CPAboutUsPanelCanvas", kPageOrder);
    engine::RectTransform* panel = engine::UIBuilder::Stretched("AboutUsPanel", panelCanvas->transform());
    panel->gameObject()->AddComponent<engine::Image>()->SetColor({0.96f, 0.94f, 0.85f, 1});
    Label("Title", panel->transform(), {0, 300}, {800, 80}, 48, "For parents");
    Label("Description", panel->transform(), {0, 200}, {800, 100}, 28,
          "We make playful, safe games for children.");
    ButtonBox<CPAboutUsManager>("PrivacyPolicyButton", panel->transform(), {-250, 60}, {220, 80}, {1, 0.85f, 0.4f, 1},
                                "Privacy policy", page, [](CPAboutUsManager* p) { p->OpenWebsitePrivacyPolicy(); });
    ButtonBox<CPAboutUsManager>("SupportButton", panel->transform(), {0, 60}, {220, 80}, {1, 0.85f, 0.4f, 1},
                                "Support", page, [](CPAboutUsManager* p) { p->OpenWebsiteSupport(); });
    ButtonBox<CPAboutUsManager>("InformationButton", panel->transform(), {250, 60}, {220, 80}, {1, 0.85f, 0.4f, 1},
                                "Information", page, [](CPAboutUsManager* p) { p->OpenInfoButtonPanel(); });
    ButtonBox<CPAboutUsManager>("SettingsButton", panel->transform(), {0, -80}, {300, 90}, {0.5f, 0.8f, 0.4f, 1},
                                "Settings", page, [](CPAboutUsManager* p) { p->OnSettingsButtonPressed(); });
    ButtonBox<CPAboutUsManager>("ParentsCloseButton", panel->transform(), {430, 310}, {110, 110}, {0.95f, 0.4f, 0.3f, 1},
                                "X", page, [](CPAboutUsManager* p) { p->AboutUsButtonLogic(); });
    page->informationCommitText = Label("VersionLine", panel->transform(), {0, -300}, {800, 80}, 22, "");
    page->panel = panelCanvas->gameObject();
    panelCanvas->gameObject()->SetActive(false);
}

void CrossPromotionScenes::BuildSettings() {
    engine::Canvas* canvas = PageCanvas("CPSettingsCanvas", kPageOrder + 10);
    GameObject* windowObject = GameObject::Create("CPSettingsUIManager");
    auto* window = windowObject->AddComponent<CPSettingsUIManager>();
    window->canvas = canvas;

    engine::RectTransform* panel = engine::UIBuilder::Stretched("SettingsPanel", canvas->transform());
    panel->gameObject()->AddComponent<engine::Image>()->SetColor({0.85f, 0.93f, 0.98f, 1});
    Label("Title", panel->transform(), {0, 300}, {800, 80}, 48, "Settings");

    using Type = CPSettingsUIModule::ModuleType;
    const std::pair<Type, const char*> rows[] = {
        {Type::SFX, "Sound"}, {Type::MUSIC, "Music"}, {Type::CUSTOM, "Custom"}};
    float y = 160;
    for (const auto& [type, title] : rows) {
        engine::RectTransform* row = engine::UIBuilder::Rect(std::string("Row") + title, panel->transform(), {0, y},
                                                             {600, 100});
        auto* module = row->gameObject()->AddComponent<CPSettingsUIModule>();
        module->moduleType = type;
        module->moduleTitleText = Label("Title", row->transform(), {-180, 0}, {240, 80}, 34, title);
        engine::RectTransform* track =
            ButtonBox<CPSettingsUIModule>(std::string("Switch") + title, row->transform(), {140, 0}, {200, 80}, {0.8f, 0.8f, 0.8f, 1}, "",
                                          module, [](CPSettingsUIModule* m) { m->OnButtonPressed(); });
        module->offModuleImage = track->gameObject()->GetComponent<engine::Image>();
        engine::RectTransform* knob = Box("Knob", track->transform(), {50, 0}, {90, 70}, {0.3f, 0.8f, 0.3f, 1});
        module->moduleButton = knob;
        module->onModuleImage = knob->gameObject()->GetComponent<engine::Image>();
        module->moduleButtonText = Label("State", knob->transform(), {0, 0}, {90, 70}, 26, "");
        window->modulesListLandscape.emplace_back(module);
        window->modulesListPortrait.emplace_back(module);
        y -= 120;
    }
    ButtonBox<CPSettingsUIManager>("ResetButton", panel->transform(), {0, -220}, {320, 80}, {1, 0.7f, 0.5f, 1},
                                   "Reset progress", window,
                                   [](CPSettingsUIManager* w) { w->OnResetProgressButtonPressed(); });
    engine::RectTransform* privacy = ButtonBox<CPSettingsUIManager>(
        "PrivacyPolicyButton", panel->transform(), {0, -310}, {320, 70}, {1, 0.85f, 0.4f, 1}, "Privacy policy", window,
        [](CPSettingsUIManager* w) { w->OpenPrivacyPolicy(); });
    ButtonBox<CPSettingsUIManager>("SettingsCloseButton", panel->transform(), {430, 310}, {110, 110}, {0.95f, 0.4f, 0.3f, 1},
                                   "X", window, [](CPSettingsUIManager* w) { w->OnBackButtonPressed(); });

    engine::RectTransform* confirm = Box("ConfirmationPanel", canvas->transform(), {0, 0}, {640, 360}, {1, 1, 1, 1});
    Label("Question", confirm->transform(), {0, 90}, {600, 100}, 32, "Reset all progress?");
    ButtonBox<CPSettingsUIManager>("YesButton", confirm->transform(), {-140, -80}, {200, 90}, {0.95f, 0.4f, 0.3f, 1},
                                   "Yes", window,
                                   [](CPSettingsUIManager* w) { w->OnConfirmationWindowButtonPressed(true); });
    ButtonBox<CPSettingsUIManager>("NoButton", confirm->transform(), {140, -80}, {200, 90}, {0.5f, 0.8f, 0.4f, 1},
                                   "No", window,
                                   [](CPSettingsUIManager* w) { w->OnConfirmationWindowButtonPressed(false); });

    window->settingsPanelLandscape = window->settingsPanelPortrait = panel->gameObject();
    window->confirmationPanelLandscape = window->confirmationPanelPortrait = confirm->gameObject();
    window->settingsPrivacyPolicyLandscape = privacy->gameObject();
    panel->gameObject()->SetActive(false);
    confirm->gameObject()->SetActive(false);
}

void CrossPromotionScenes::BuildPromo() {
    engine::Canvas* canvas = PageCanvas("CPPromoCanvas", kTeaserOrder);
    GameObject* pageObject = GameObject::Create("CPPromoManager");
    auto* page = pageObject->AddComponent<CPPromoManager>();
    page->canvas = canvas;
    page->cpPromoWebView = pageObject->AddComponent<CPPromoWebView>();
    engine::RectTransform* teaser =
        ButtonBox<CPPromoManager>("PromoTeaser", canvas->transform(), {430, -300}, {150, 120}, {0.9f, 0.5f, 0.8f, 1},
                                  "Games", page, [](CPPromoManager* p) { p->OnOpenModule(); });
    page->promoBGImage = teaser->gameObject()->GetComponent<engine::Image>();
    engine::RectTransform* popUp = Box("PopUp", teaser->transform(), {0, 100}, {220, 70}, {1, 1, 1, 1});
    page->promoPopUpImage = popUp->gameObject()->GetComponent<engine::Image>();
    page->popUpText = Label("Text", popUp->transform(), {0, 0}, {210, 60}, 22, "");
    page->popUpObjectToHide = popUp->gameObject();
    popUp->gameObject()->SetActive(false);
    page->cpTweener = Teaser(teaser);
}

void CrossPromotionScenes::BuildNews() {
    engine::Canvas* canvas = PageCanvas("CPNewsCanvas", kTeaserOrder);
    GameObject* pageObject = GameObject::Create("CPNewsManager");
    auto* page = pageObject->AddComponent<CPNewsManager>();
    page->canvas = canvas;
    page->cpWebNewsView = pageObject->AddComponent<CPNewsWebView>();
    engine::RectTransform* teaser =
        ButtonBox<CPNewsManager>("NewsTeaser", canvas->transform(), {430, 310}, {140, 110}, {0.95f, 0.75f, 0.2f, 1},
                                 "News", page, [](CPNewsManager* p) { p->OnOpenModule(); });
    engine::RectTransform* bubble = Box("Bubble", teaser->transform(), {-170, -20}, {200, 70}, {1, 1, 1, 1});
    page->bubbleSpeechText = Label("Text", bubble->transform(), {0, 0}, {190, 60}, 22, "");
    page->bubbleSpeechObjectToHide = bubble->gameObject();
    bubble->gameObject()->SetActive(false);
    page->newsBGImage = teaser->gameObject()->GetComponent<engine::Image>();
    engine::RectTransform* popUp = Box("PopUp", teaser->transform(), {0, -110}, {220, 70}, {1, 1, 1, 1});
    page->newsPopUpImage = popUp->gameObject()->GetComponent<engine::Image>();
    page->popUpText = Label("Text", popUp->transform(), {0, 0}, {210, 60}, 22, "");
    page->popUpObjectToHide = popUp->gameObject();
    popUp->gameObject()->SetActive(false);
    page->cpTweener = Teaser(teaser);
}

}  // namespace content
