/*
 * Builds five scenes in code: the module's main scene, the parents page, the settings window, and
 * the promo and news teasers. AddToBuild registers the builders by scene name, along with the
 * social button's template and the row component, so it has to run before one of these scenes is
 * loaded. The page builders make a canvas, put the manager on an object of its own and wire the
 * controls into public fields of the managers. Button presses reach a manager through a reference
 * that is checked at the moment of the press. Panels, optional blocks and teasers are left
 * inactive, to be shown later through those wired fields.
 */
#include "content/crosspromotion/CrossPromotionScenes.h"

#include <functional>
#include <string>

#include "content/crosspromotion/CPButtonRow.h"
#include "crosspromotion/aboutus/CPAboutUsDataManager.h"
#include "crosspromotion/aboutus/CPAboutUsManager.h"
#include "crosspromotion/core/CPOrientationController.h"
#include "crosspromotion/core/TovBaseLanguageTextSnippetCrossPromotion.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPTweenerInOut.h"
#include "crosspromotion/pages/CPNewsManager.h"
#include "crosspromotion/pages/CPPageDataManagers.h"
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

// Teasers lie at 500, the parents page at 600 and the settings window at 600 + 10 = 610, so
// settings opened from the parents page come out on top of it.
constexpr int kTeaserOrder = 500;  // over the menu's own interface
constexpr int kPageOrder = 600;

engine::RectTransform* Box(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size,
                           const Color& color) {
    // The Image is added here so that callers can fetch it again with GetComponent and hand it to
    // a data manager, which many of them do.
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

// A scene text translated from the module's tables once they are loaded (its text is the key).
engine::Text* Localized(engine::Text* text) {
    // An empty text has no key to look up, so it gets no snippet. This happens with the settings
    // switches, which pass "" through ButtonBox.
    if (!text->text().empty())
        text->gameObject()->AddComponent<TovBaseLanguageTextSnippetCrossPromotion>()->autoLocalize = true;
    return text;
}

// A button whose press calls `press` on the live component `target`.
template <class T>
engine::RectTransform* ButtonBox(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size,
                                 const Color& color, const std::string& text, T* target,
                                 std::function<void(T*)> press, int fontSize = 30) {
    engine::RectTransform* rt = Box(name, parent, pos, size, color);
    // The child's name "Text" is relied on elsewhere: ButtonText and BuildNews look the label up
    // by it.
    Localized(Label("Text", rt->transform(), {0, 0}, size, fontSize, text));
    // The handler captures this reference and not the raw pointer, so a press that comes after the
    // target is gone finds null and does nothing.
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
    // At zero scale, activating the object is not enough to make it visible; the tweener has to
    // grow it as well. That is why callers pass the returned tweener on to their orientation
    // controller.
    rt->transform()->SetLocalScale({0, 0, 0});
    rt->gameObject()->SetActive(false);
    return tweener;
}

// The parents page's colours.
const Color kCream{0.96f, 0.94f, 0.85f, 1};
const Color kBlockWhite{1, 1, 1, 1};
const Color kSky{0.35f, 0.65f, 0.9f, 1};
const Color kSun{1, 0.85f, 0.4f, 1};
const Color kGrass{0.5f, 0.8f, 0.4f, 1};
const Color kRed{0.95f, 0.4f, 0.3f, 1};

// A plain picture of one colour (the switch rows' pictures).
engine::UISpritePtr SolidSprite(const Color& color) {
    auto texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32, false);
    // Channels must lie in 0 to 1. The cast cuts the fraction off, so 0.3 gives 76.5 and is stored
    // as 76. Alpha is fixed at 255, whatever the colour passed in says.
    const engine::Color32 c{static_cast<std::uint8_t>(color.r * 255), static_cast<std::uint8_t>(color.g * 255),
                            static_cast<std::uint8_t>(color.b * 255), 255};
    // Four pixels, one for each of the 2 x 2 texture; the count has to follow if the size changes.
    texture->SetPixels32(std::vector<engine::Color32>(4, c));
    texture->Apply(false, true);
    return engine::UISprite::Create(texture, {}, {0.5f, 0.5f});
}

// One social network's button, copied once per link of the data.
GameObject* BuildSocialMediaButton() {
    // A template has no place in a scene yet, hence no parent. The object bears the same name
    // under which AddToBuild registers this function.
    engine::RectTransform* rt = engine::UIBuilder::Rect(CrossPromotionScenes::kSocialButtonTemplate, nullptr,
                                                        {0, 0}, {150, 150});
    rt->gameObject()->AddComponent<engine::Image>()->SetColor({0.2f, 0.3f, 0.5f, 1});
    auto* button = rt->gameObject()->AddComponent<CPAboutUsSocialMediaButton>();
    engine::RectTransform* icon = Box("Icon", rt->transform(), {0, 0}, {130, 130}, kSky);
    // The icon covers 130 of the button's 150 units. With its raycasts off, a touch in the middle
    // lands on the button's own image.
    icon->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
    button->icon = icon->gameObject()->GetComponent<engine::Image>();
    engine::Ref<CPAboutUsSocialMediaButton> ref(button);
    rt->gameObject()->AddComponent<engine::Button>()->onClick.Add(
        button, "open", std::function<void()>([ref] {
            // OpenSocialMediaWebsite takes no address, so the component has to know its link by
            // the time of the press; none is set while building.
            if (CPAboutUsSocialMediaButton* b = ref.Get())
                b->OpenSocialMediaWebsite();
        }));
    return rt->gameObject();
}

}  // namespace

void CrossPromotionScenes::AddToBuild() {
    engine::ClassRegistry::Register<CPButtonRow, engine::Behaviour>("CPButtonRow");
    // BuildAboutUs refers to the template only by this constant, so the registration must be in
    // place before the social buttons are made.
    engine::Templates::Register(kSocialButtonTemplate, &BuildSocialMediaButton);
    engine::SceneManager::AddToBuild("CPMain", &BuildMain);
    engine::SceneManager::AddToBuild("CPAboutUs", &BuildAboutUs);
    engine::SceneManager::AddToBuild("CPSettings", &BuildSettings);
    engine::SceneManager::AddToBuild("CPPromo", &BuildPromo);
    engine::SceneManager::AddToBuild("CPNews", &BuildNews);
}

void CrossPromotionScenes::BuildMain() {
    GameObject* cameraObject = GameObject::Create("CPCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // This camera adds nothing to the picture: with a culling mask of 0 it draws no layer, and
    // clearing only depth keeps the colours that cameras of lower depth have drawn.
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

namespace {

// The label of a button made by ButtonBox.
engine::Text* ButtonText(engine::RectTransform* button) {
    // Needs a child named "Text" that has a Text component, as ButtonBox makes it. The result of
    // Find is used directly, so do not pass a plain Box.
    return button->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>();
}

// A block of the parents panel: a picture behind, a picture in front, a title, a
// description and one button.
struct BlockParts {
    // Handed back because the blocks store their title and description in fields with different
    // names, which Block itself cannot fill.
    engine::RectTransform* root;
    engine::Text* title;
    engine::Text* description;
    engine::RectTransform* button;
};

// `visual` may be null. When given, the block gets a front picture, and its object, images and
// button are written into that struct. With nullptr, as for the learn-more block, there is no
// picture and the texts are centred over the freed room.
BlockParts Block(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size, const Color& bg,
                 const std::string& title, const std::string& description, const std::string& buttonName,
                 const std::string& buttonText, CPAboutUsManager* page, std::function<void(CPAboutUsManager*)> press,
                 CPAbaoutUSBlockVisual* visual) {
    BlockParts parts{};
    parts.root = Box(name, parent, pos, size, bg);
    // Children are placed from the block's centre, so its upper edge is half the height. For a
    // height of 500, top is 250: the title sits at 170, the description at 0 and the button at
    // -155.
    const float top = size.y * 0.5f;
    if (visual) {
        visual->BlockObject = parts.root->gameObject();
        visual->bgImage = parts.root->gameObject()->GetComponent<engine::Image>();
        engine::RectTransform* front = Box("FrontImage", parts.root->transform(), {-size.x * 0.5f + 110, top - 110},
                                           {170, 170}, kSun);
        visual->frontImage = front->gameObject()->GetComponent<engine::Image>();
    }
    // Beside a picture the title moves right by 100 and gets narrower by as much, the description
    // by half of that. In a block 620 wide the title is 460 instead of 560 and the description 510
    // instead of 560.
    const float textLeft = visual ? 100.0f : 0.0f;
    parts.title = Localized(Label("Title", parts.root->transform(), {textLeft, top - 80}, {size.x - 60 - textLeft, 90},
                                  46, title));
    parts.description = Localized(Label("Description", parts.root->transform(), {textLeft * 0.5f, top - 250},
                                        {size.x - 60 - textLeft * 0.5f, 200}, 30, description));
    parts.button = ButtonBox<CPAboutUsManager>(buttonName, parts.root->transform(), {0, -top + 95}, {size.x - 140, 110},
                                               kGrass, buttonText, page, std::move(press), 38);
    if (visual) {
        // The visual's button fields can be filled only now, after ButtonBox has made the button.
        visual->buttonColor = parts.button->gameObject()->GetComponent<engine::Image>();
        visual->buttonText = ButtonText(parts.button);
    }
    return parts;
}

}  // namespace

// Makes two canvases: one for the small parents button, one above it for the page itself. The page
// is built completely, wired to the manager, the orientation controller and the data manager, and
// switched off as the last step.
void CrossPromotionScenes::BuildAboutUs() {
    engine::Canvas* canvas = PageCanvas("CPAboutUsCanvas", kTeaserOrder);
    GameObject* pageObject = GameObject::Create("CPAboutUsManager");
    auto* page = pageObject->AddComponent<CPAboutUsManager>();
    auto* orientation = pageObject->AddComponent<CPAboutUsOrientationController>();
    orientation->landscapeCanvas = canvas;
    // The data manager sits on the teaser's canvas, which stays active here, and not on the panel,
    // which is switched off at the end. BuildPromo and BuildNews place theirs in the same way.
    auto* filler = canvas->gameObject()->AddComponent<CPAboutUsDataManager>();

    // The template argument is written out because the compiler cannot deduce T from a lambda
    // passed as a std::function.
    engine::RectTransform* button =
        ButtonBox<CPAboutUsManager>("ParentsButton", canvas->transform(), {-430, 310}, {140, 110}, kSky, "Parents",
                                    page, [](CPAboutUsManager* p) { p->AboutUsButtonLogic(); });
    orientation->landscapeTweener = Teaser(button);

    // The panel is laid out on a 2048 x 1536 grid shown at half size, so the connect
    // block's layout offsets are in those units.
    engine::Canvas* panelCanvas = PageCanvas("CPAboutUsPanelCanvas", kPageOrder);
    // The background is stretched over the canvas and kept apart from the panel. The panel covers
    // a fixed 1024 x 768 after scaling, so on a screen of another shape the background fills what
    // is left at the sides.
    engine::RectTransform* background = engine::UIBuilder::Stretched("AboutUsBackground", panelCanvas->transform());
    background->gameObject()->AddComponent<engine::Image>()->SetColor(kCream);
    engine::RectTransform* panel = engine::UIBuilder::Rect("AboutUsPanel", panelCanvas->transform(), {0, 0}, {2048, 1536});
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    engine::Transform* root = panel->transform();
    orientation->landscapeAboutUsPanel = panel->gameObject();
    orientation->landscapeBackground = background->gameObject();

    // Header.
    engine::RectTransform* header = Box("Header", root, {0, 638}, {2048, 260}, kSky);
    filler->headerBGColor = header->gameObject()->GetComponent<engine::Image>();
    filler->headerImage = Box("HeaderImage", header->transform(), {-850, 0}, {200, 200}, kSun)
                              ->gameObject()->GetComponent<engine::Image>();
    filler->headerImageText = Localized(Label("HeaderTitle", header->transform(), {0, 0}, {1300, 200}, 84,
                                              "For parents", Color::white()));
    // Calls the same method as the parents button, so opening and closing both go through
    // AboutUsButtonLogic; this builder sets up no separate way to close.
    ButtonBox<CPAboutUsManager>("ParentsCloseButton", header->transform(), {900, 0}, {180, 180}, kRed, "X", page,
                                [](CPAboutUsManager* p) { p->AboutUsButtonLogic(); }, 80);

    // Connect block: title, description and three buttons in its upper part, the social
    // buttons under them through its vertical layout.
    engine::RectTransform* connect = Box("ConnectWithTovikBlock", root, {-660, -10}, {620, 1000}, kBlockWhite);
    // This has to be a reference. With a copy, the assignments below would never reach the data
    // manager.
    auto& cv = filler->connectWithTovikBlock;
    cv.conectWithTovikTitle = Localized(Label("Title", connect->transform(), {0, 430}, {580, 90}, 50, "Connect with us"));
    cv.conectWithTovikDescription = Localized(Label("Description", connect->transform(), {0, 305}, {560, 160}, 30,
                                                    "Questions, ideas or praise? We would love to hear from you."));
    // The three buttons are 110 high and 130 apart, at 160, 30 and -100, so the gaps are 20 and
    // the last one ends at -155. The social row needs to start below that.
    engine::RectTransform* privacy =
        ButtonBox<CPAboutUsManager>("PrivacyPolicyButton", connect->transform(), {0, 160}, {520, 110}, kSun,
                                    "Privacy policy", page, [](CPAboutUsManager* p) { p->OpenWebsitePrivacyPolicy(); }, 38);
    engine::RectTransform* support =
        ButtonBox<CPAboutUsManager>("SupportButton", connect->transform(), {0, 30}, {520, 110}, kSun, "Support", page,
                                    [](CPAboutUsManager* p) { p->OpenWebsiteSupport(); }, 38);
    engine::RectTransform* information =
        ButtonBox<CPAboutUsManager>("InformationButton", connect->transform(), {0, -100}, {520, 110}, kSun,
                                    "Information", page, [](CPAboutUsManager* p) { p->OpenInfoButtonPanel(); }, 38);
    cv.privacyPolicyText = ButtonText(privacy);
    cv.supportText = ButtonText(support);
    cv.informationText = ButtonText(information);
    // This rectangle spans the whole connect block, the three buttons included. It gets no Image,
    // so it neither hides them nor offers a picture for touches to land on.
    engine::RectTransform* socialLayout = engine::UIBuilder::Stretched("SocialLayout", connect->transform());
    auto* layout = socialLayout->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    // The group starts its children at the block's upper edge and gets no offset here. The data
    // manager receives it because the offset decides how far down the social row sits.
    filler->connectWithTovikVerticalLayoutGroup = layout;
    engine::RectTransform* socialPanel =
        engine::UIBuilder::Rect("SocialMediaButtonsPanel", socialLayout->transform(), {0, 0}, {580, 150});
    // The row is 580 wide. Three buttons of 150 with two gaps of 30 take 510 and fit; four would
    // take 690 and stick out on both sides.
    socialPanel->gameObject()->AddComponent<CPButtonRow>()->spacing = 30;
    cv.panelForSocialMediaButtons = socialPanel->gameObject();
    cv.defaultSocialMediaButton = engine::Template{kSocialButtonTemplate};

    // Optional blocks, shown when the data lists them.
    auto& nv = filler->newsletterBlock;
    // Passing &nv lets Block fill the fields that the optional blocks have in common; title and
    // description follow by hand. The block spans -10 to 490 and the rate-us block -550 to -50, so
    // both can be shown together with a gap of 40.
    BlockParts newsletter = Block("NewsletterBlock", root, {0, 240}, {620, 500}, {0.8f, 0.92f, 0.75f, 1},
                                  "Newsletter", "News about our games, now and then.", "NewsletterButton", "Sign up",
                                  page, [](CPAboutUsManager* p) { p->OpenWebsiteNewsletter(); }, &nv);
    nv.newsletterTitle = newsletter.title;
    nv.newsletterDescription = newsletter.description;
    // The block can still be reached while it is off, since Block stored its object in the
    // visual's BlockObject.
    newsletter.root->gameObject()->SetActive(false);
    auto& rv = filler->rateUsBlock;
    BlockParts rateUs = Block("RateUsBlock", root, {0, -300}, {620, 500}, {0.98f, 0.85f, 0.75f, 1}, "Rate us",
                              "Do you like the game? Tell others!", "RateUsButton", "Rate", page,
                              [](CPAboutUsManager* p) { p->OpenWebsiteRateUs(); }, &rv);
    rv.rateUsTitle = rateUs.title;
    rv.rateDescription = rateUs.description;
    rateUs.root->gameObject()->SetActive(false);

    // Learn more, settings and the information panel.
    BlockParts learnMore = Block("LearnMoreAboutTovikBlock", root, {660, 210}, {620, 560}, kBlockWhite, "About us",
                                 "We make playful, safe games for children.", "LearnMoreButton", "Learn more", page,
                                 [](CPAboutUsManager* p) { p->OpenWebsiteLearnMoreAboutTovik(); }, nullptr);
    auto& lv = filler->learnMoreAboutTovikBlock;
    lv.learnMoreAboutUsTitle = learnMore.title;
    lv.learnMoreAboutUsDescription = learnMore.description;
    lv.learnMoreAboutUsButtonTxt = ButtonText(learnMore.button);
    ButtonBox<CPAboutUsManager>("SettingsButton", root, {660, -200}, {460, 130}, kGrass, "Settings", page,
                                [](CPAboutUsManager* p) { p->OnSettingsButtonPressed(); }, 44);
    engine::RectTransform* info = Box("InformationPanel", root, {660, -450}, {620, 220}, kBlockWhite);
    // Starts empty and does not go through Localized, as there is no key; the text has to be set
    // at run time.
    filler->informationCommitText = Label("VersionLine", info->transform(), {-30, 0}, {540, 180}, 28, "");
    filler->warningSign = Box("WarningSign", info->transform(), {265, 60}, {50, 50}, {1, 0.6f, 0.1f, 1})->gameObject();
    GameObject* missing = Box("MissingBackendDataSign", info->transform(), {265, -60}, {50, 50}, kRed)->gameObject();
    // Only this sign starts switched off by itself. The warning sign stays on, but both are
    // children of the information panel and so remain unseen until that is shown.
    missing->SetActive(false);
    filler->missingBackendDataSign = missing;
    // The information button shows and hides the version line.
    info->gameObject()->SetActive(false);
    engine::Ref<GameObject> infoRef(info->gameObject());
    // This is a second handler on the button, beside the one from ButtonBox that calls
    // OpenInfoButtonPanel, so a press runs both. The panel starts hidden, so the first press shows
    // it and the next one hides it.
    information->gameObject()->GetComponent<engine::Button>()->onClick.Add(
        filler, "info", std::function<void()>([infoRef] {
            if (GameObject* go = infoRef.Get())
                go->SetActive(!go->activeSelf());
        }));

    // Footer: its strip and a thin line above it take the footer colour.
    engine::RectTransform* footer = Box("Footer", root, {0, -708}, {2048, 120}, kSky);
    engine::RectTransform* line = Box("FooterLine", root, {0, -644}, {2048, 8}, kSky);
    filler->footer.footerText = Localized(Label("FooterText", footer->transform(), {0, 0}, {1900, 100}, 34,
                                                "Made with care for children and their parents", Color::white()));
    filler->footer.footerBGColor = {footer->gameObject()->GetComponent<engine::Image>(),
                                    line->gameObject()->GetComponent<engine::Image>()};

    // Both have to be switched off, since the background is not a child of the panel. Left on, it
    // would cover the screen in cream with no page on it.
    panel->gameObject()->SetActive(false);
    background->gameObject()->SetActive(false);
}

// The window's manager lives on its own object, so it keeps working while the panel and the
// question are inactive. There is no teaser here, so the orientation controller gets a canvas but
// no tweener.
void CrossPromotionScenes::BuildSettings() {
    engine::Canvas* canvas = PageCanvas("CPSettingsCanvas", kPageOrder + 10);
    GameObject* windowObject = GameObject::Create("CPSettingsUIManager");
    auto* window = windowObject->AddComponent<CPSettingsUIManager>();
    windowObject->AddComponent<CPOrientationController>()->landscapeCanvas = canvas;

    engine::RectTransform* panel = engine::UIBuilder::Stretched("SettingsPanel", canvas->transform());
    panel->gameObject()->AddComponent<engine::Image>()->SetColor({0.85f, 0.93f, 0.98f, 1});
    Localized(Label("Title", panel->transform(), {0, 300}, {800, 80}, 48, "Settings"));

    // Rows the data does not name are hidden; the layout closes the gaps.
    engine::RectTransform* rows = engine::UIBuilder::Rect("Rows", panel->transform(), {0, 60}, {600, 360});
    auto* rowsLayout = rows->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    rowsLayout->spacing = 20;
    rowsLayout->childAlignment = engine::TextAnchor::UpperCenter;
    using Type = CPSettingsUIModule::ModuleType;
    // The order of this table is the order of the rows from top to bottom, and also their order in
    // the window's module list.
    const std::pair<Type, const char*> rowTypes[] = {
        {Type::SFX, "Sound"}, {Type::MUSIC, "Music"}, {Type::CUSTOM, "Custom"}};
    for (const auto& [type, title] : rowTypes) {
        engine::RectTransform* row = engine::UIBuilder::Rect(std::string("Row") + title, rows->transform(), {0, 0},
                                                             {600, 100});
        auto* module = row->gameObject()->AddComponent<CPSettingsUIModule>();
        module->moduleType = type;
        module->moduleTitleText = Label("Title", row->transform(), {-180, 0}, {240, 80}, 34, title);
        // The custom row's title gets no snippet, so "Custom" is not looked up as a key.
        if (type != Type::CUSTOM)
            Localized(module->moduleTitleText.Get());
        engine::RectTransform* track =
            ButtonBox<CPSettingsUIModule>(std::string("Switch") + title, row->transform(), {140, 0}, {200, 80}, {0.8f, 0.8f, 0.8f, 1}, "",
                                          module, [](CPSettingsUIModule* m) { m->OnButtonPressed(); });
        module->offModuleImage = track->gameObject()->GetComponent<engine::Image>();
        // White replaces the grey given to ButtonBox. An image's colour tints its sprite, so the
        // grey would darken the track's sprites below.
        module->offModuleImage->SetColor(Color::white());
        // The knob is 90 wide at x 50, so it covers 5 to 95 of a track that runs from -100 to 100:
        // the right half, with a margin of 5.
        engine::RectTransform* knob = Box("Knob", track->transform(), {50, 0}, {90, 70}, Color::white());
        module->moduleButton = knob;
        module->onModuleImage = knob->gameObject()->GetComponent<engine::Image>();
        // The "on" pair belongs to the knob's image and the "off" pair to the track's. SolidSprite
        // makes a new texture at each call, so the three rows hold twelve small textures between
        // them.
        module->onModuleSpriteActive = SolidSprite({0.3f, 0.8f, 0.3f, 1});
        module->onModuleSpriteInactive = SolidSprite({0.7f, 0.7f, 0.7f, 1});
        module->offModuleSpriteActive = SolidSprite({0.8f, 0.3f, 0.3f, 1});
        module->offModuleSpriteInactive = SolidSprite({0.8f, 0.8f, 0.8f, 1});
        // The state text is a child of the knob, so it moves along when the knob does. It starts
        // empty and carries no key.
        module->moduleButtonText = Label("State", knob->transform(), {0, 0}, {90, 70}, 26, "");
        window->modulesListLandscape.emplace_back(module);
    }
    ButtonBox<CPSettingsUIManager>("ResetButton", panel->transform(), {0, -220}, {320, 80}, {1, 0.7f, 0.5f, 1},
                                   "Reset progress", window,
                                   [](CPSettingsUIManager* w) { w->OnResetProgressButtonPressed(); });
    engine::RectTransform* privacy = ButtonBox<CPSettingsUIManager>(
        "PrivacyPolicyButton", panel->transform(), {0, -310}, {320, 70}, kSun, "Privacy policy", window,
        [](CPSettingsUIManager* w) { w->OpenPrivacyPolicy(); });
    ButtonBox<CPSettingsUIManager>("SettingsCloseButton", panel->transform(), {430, 310}, {110, 110}, kRed,
                                   "X", window, [](CPSettingsUIManager* w) { w->OnBackButtonPressed(); });

    // The question hangs on the canvas and not on the settings panel, so either can be shown
    // without the other. Being made after the panel, it is the later sibling and lies over it.
    engine::RectTransform* confirm = Box("ConfirmationPanel", canvas->transform(), {0, 0}, {640, 360}, {1, 1, 1, 1});
    Localized(Label("Question", confirm->transform(), {0, 90}, {600, 100}, 32, "Reset all progress?"));
    // Yes and No call the same method and differ only in the flag, true for yes. Swapping the two
    // would make No confirm the reset.
    ButtonBox<CPSettingsUIManager>("YesButton", confirm->transform(), {-140, -80}, {200, 90}, kRed,
                                   "Yes", window,
                                   [](CPSettingsUIManager* w) { w->OnConfirmationWindowButtonPressed(true); });
    ButtonBox<CPSettingsUIManager>("NoButton", confirm->transform(), {140, -80}, {200, 90}, kGrass,
                                   "No", window,
                                   [](CPSettingsUIManager* w) { w->OnConfirmationWindowButtonPressed(false); });

    // The game is landscape only: the portrait references stay empty.
    window->settingsPanelLandscape = panel->gameObject();
    window->confirmationPanelLandscape = confirm->gameObject();
    window->settingsPrivacyPolicyLandscape = privacy->gameObject();
    // Both start hidden, so loading this scene alone shows nothing; the window needs the
    // references set above to bring them up.
    panel->gameObject()->SetActive(false);
    confirm->gameObject()->SetActive(false);
}

void CrossPromotionScenes::BuildPromo() {
    engine::Canvas* canvas = PageCanvas("CPPromoCanvas", kTeaserOrder);
    GameObject* pageObject = GameObject::Create("CPPromoManager");
    auto* page = pageObject->AddComponent<CPPromoManager>();
    auto* orientation = pageObject->AddComponent<CPOrientationController>();
    orientation->landscapeCanvas = canvas;
    // The web view is a component of the manager's object, not of the teaser, so hiding the teaser
    // leaves it active.
    page->cpPromoWebView = pageObject->AddComponent<CPPromoWebView>();
    auto* filler = canvas->gameObject()->AddComponent<CPPromoDataManager>();
    engine::RectTransform* teaser =
        ButtonBox<CPPromoManager>("PromoTeaser", canvas->transform(), {430, -300}, {150, 120}, {0.9f, 0.5f, 0.8f, 1},
                                  "Games", page, [](CPPromoManager* p) { p->OnOpenModule(); });
    filler->promoBGImage = teaser->gameObject()->GetComponent<engine::Image>();
    // As a child of the teaser, the pop-up is hidden and scaled along with it. It sits above the
    // button: its lower edge is at 65, the button's upper edge at 60.
    engine::RectTransform* popUp = Box("PopUp", teaser->transform(), {0, 100}, {220, 70}, {1, 1, 1, 1});
    filler->promoPopUpImage = popUp->gameObject()->GetComponent<engine::Image>();
    filler->popUpText = Label("Text", popUp->transform(), {0, 0}, {210, 60}, 22, "");
    filler->popUpObjectToHide = popUp->gameObject();
    popUp->gameObject()->SetActive(false);
    // By now the pop-up is inactive in its own right, so bringing the teaser in does not show it;
    // that takes a separate step through popUpObjectToHide.
    orientation->landscapeTweener = Teaser(teaser);
}

// Follows the same pattern as BuildPromo, with a speech bubble beside the teaser in addition to
// the pop-up.
void CrossPromotionScenes::BuildNews() {
    engine::Canvas* canvas = PageCanvas("CPNewsCanvas", kTeaserOrder);
    GameObject* pageObject = GameObject::Create("CPNewsManager");
    auto* page = pageObject->AddComponent<CPNewsManager>();
    auto* orientation = pageObject->AddComponent<CPOrientationController>();
    orientation->landscapeCanvas = canvas;
    page->cpWebNewsView = pageObject->AddComponent<CPNewsWebView>();
    auto* filler = canvas->gameObject()->AddComponent<CPNewsDataManager>();
    engine::RectTransform* teaser =
        ButtonBox<CPNewsManager>("NewsTeaser", canvas->transform(), {430, 310}, {140, 110}, {0.95f, 0.75f, 0.2f, 1},
                                 "News", page, [](CPNewsManager* p) { p->OnOpenModule(); });
    // The bubble is 200 wide at x -170, so its right edge is at -70, exactly the left edge of the
    // 140 wide teaser.
    engine::RectTransform* bubble = Box("Bubble", teaser->transform(), {-170, -20}, {200, 70}, {1, 1, 1, 1});
    filler->bubbleSpeechText = Label("Text", bubble->transform(), {0, 0}, {190, 60}, 22, "");
    filler->bubbleSpeechObjectToHide = bubble->gameObject();
    bubble->gameObject()->SetActive(false);
    filler->newsBGImage = teaser->gameObject()->GetComponent<engine::Image>();
    // This is the label ButtonBox made, a direct child of the teaser. The bubble's own label is
    // also called "Text" but sits one level deeper.
    filler->rig_UINews = teaser->transform()->Find("Text")->gameObject();
    // The same object as bubbleSpeechObjectToHide. Switching it through one of the two fields
    // therefore changes what the other one refers to.
    filler->rig_UITextBubble = bubble->gameObject();
    // This teaser stands near the top of the screen, so its pop-up hangs below it, from -75 down
    // to -145, where the promo teaser near the bottom has its pop-up above.
    engine::RectTransform* popUp = Box("PopUp", teaser->transform(), {0, -110}, {220, 70}, {1, 1, 1, 1});
    filler->newsPopUpImage = popUp->gameObject()->GetComponent<engine::Image>();
    filler->popUpText = Label("Text", popUp->transform(), {0, 0}, {210, 60}, 22, "");
    filler->popUpObjectToHide = popUp->gameObject();
    popUp->gameObject()->SetActive(false);
    orientation->landscapeTweener = Teaser(teaser);
}

}  // namespace content
