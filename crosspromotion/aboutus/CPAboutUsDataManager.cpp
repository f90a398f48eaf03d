/*
 * Fills the about-us page from the data held by CPDataManager, and handles its social media
 * buttons. The entry without arguments fetches the data and passes it to the overload, which
 * updates the warning signs, checks the language, switches blocks on and then fills header, blocks
 * and footer. References to scene objects are checked at each use, so a page lacking some element
 * is still filled for the rest. The social buttons are the one part created at run time, and they
 * are rebuilt on each fill.
 */
#include "crosspromotion/aboutus/CPAboutUsDataManager.h"

#include <algorithm>

#include "crosspromotion/core/CPHelper.h"
#include "crosspromotion/core/CPUrlPolicy.h"
#include "crosspromotion/data/CPDataManager.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovLogger.h"

namespace Tov::CrossPromotion {

namespace {
constexpr const char* kTag = "CPAboutUsDataManager";

// A reference that is unset is skipped. An empty text is still written and blanks what the scene
// had.
void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get())
        t->SetText(text);
}
}  // namespace

// These names are matched against the block names in the data, so they are keys and not just
// labels. A value outside the enum gives an empty string.
const char* AboutUsBlockTypeName(AboutUsBlockType type) {
    switch (type) {
    case AboutUsBlockType::None: return "None";
    case AboutUsBlockType::ConnectWithTovikBlock: return "ConnectWithTovikBlock";
    case AboutUsBlockType::NewsletterBlock: return "NewsletterBlock";
    case AboutUsBlockType::RateUsBlock: return "RateUsBlock";
    case AboutUsBlockType::LearnMoreAboutBlock: return "LearnMoreAboutBlock";
    }
    return "";
}

// --- social button ---

void CPAboutUsSocialMediaButton::SetData(const ImageBytes& iconBytes, const std::string& link) {
    // Without bytes the template's icon stays.
    CPModuleBackendDataController::UpdateSpriteBasedOnBackendData(icon.Get(), iconBytes);
    url = link;
}

void CPAboutUsSocialMediaButton::OpenSocialMediaWebsite() {
    // A tap that fails the shared input check is dropped without a trace, and the link goes
    // through the URL policy instead of being opened directly.
    if (!CPHelper::SingleInputCheck())
        return;
    CPUrlPolicy::Open(url);
}

// --- the page's filler ---

engine::Color CPAboutUsDataManager::SetColor(const CPDataColor& c) {
    // Values outside 0 to 255 are clamped before scaling: 300 gives 1.0, -5 gives 0 and 128 about
    // 0.5. Alpha is fixed at 1, so colours from the data are opaque. Despite its name, the method
    // just converts and returns.
    auto unit = [](int v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f; };
    return {unit(c.r), unit(c.g), unit(c.b), 1.0f};
}

// Builds two lines of text. With cross promotion at version 2.1 and advertisements off, the first
// reads "[XP: 2.1] [A: ---]"; the second joins engine version, platform and bundle version with
// underscores. TovBase must be running before this is called.
std::string CPAboutUsDataManager::CommitLine() {
    auto& data = Base::TovBase::Instance()->RuntimeCoreData();
    const auto& xp = data.crossPromotionInformationData;
    const auto& ads = data.advertisementInformationData;
    const auto& build = data.buildInformationData;
    return "[XP: " + (xp.enabled ? xp.version : std::string("Disabled")) + "] [A: " +
           (ads.enabled ? ads.version : std::string("---")) + "]\n[" + build.engineVerison + "_" + build.platform +
           "_" + build.bundleVersion + "]";
}

void CPAboutUsDataManager::UpdateCommitID() {
    SetText(informationCommitText, CommitLine());
}

void CPAboutUsDataManager::HideWarningIconOnVersionInfoPopup() {
    // Data from elsewhere leaves both signs as the scene has them. For backend data the general
    // warning goes off, and the second sign comes on only if part of that data is missing.
    if (!CPDataManager::IsDataFromBackend())
        return;
    if (engine::GameObject* sign = warningSign.Get())
        sign->SetActive(false);
    if (CPDataManager::IsDataFromBackendMissing())
        if (engine::GameObject* sign = missingBackendDataSign.Get())
            sign->SetActive(true);
}

void CPAboutUsDataManager::FillUIWithCPData() {
    // Presence is asked first, so Data is not called without a manager. With no manager or no data
    // the page keeps its scene content.
    if (const CPData* data = CPDataManager::IsPresent() ? CPDataManager::Data() : nullptr)
        FillUIWithCPData(data->aboutUs);
}

void CPAboutUsDataManager::FillUIWithCPData(const CPDataAboutUs& data) {
    // Done before the language check, so the signs are right even when the texts are left alone.
    HideWarningIconOnVersionInfoPopup();
    // Texts in another language than the device's: the scene's own texts stay.
    if (CPDataManager::WasCPDataLanguageChanged())
        return;
    CheckToEnableBlocks(data);
    SetText(headerImageText, data.headerImageTitle);
    UpdateSpriteBasedOnBackendData(headerImage.Get(), data.headerSprite);
    if (engine::Image* bg = headerBGColor.Get())
        bg->SetColor(SetColor(data.headerBackgroundColor));
    FillConnectWithTovikBlock(data);
    LearnMoreAboutTovikBlock(data.learnMoreAboutBlock);
    FillNewsletterBlock(data.newsletterBlock);
    FillRateUsBlock(data);
    FillFooter(data);
}

void CPAboutUsDataManager::CheckToEnableBlocks(const CPDataAboutUs& data) {
    // Blocks are only switched on here, so one that is not listed keeps its present state. Case
    // does not matter: "rateusblock" finds the rate block. Names other than these two are passed
    // over.
    for (const std::string& name : data.aboutUsBlocks) {
        engine::GameObject* block = nullptr;
        if (engine::EqualsIgnoreCase(name, AboutUsBlockTypeName(AboutUsBlockType::NewsletterBlock)))
            block = newsletterBlock.BlockObject.Get();
        else if (engine::EqualsIgnoreCase(name, AboutUsBlockTypeName(AboutUsBlockType::RateUsBlock)))
            block = rateUsBlock.BlockObject.Get();
        if (block)
            block->SetActive(true);
    }
}

void CPAboutUsDataManager::FillConnectWithTovikBlock(const CPDataAboutUs& data) {
    CPAboutUSConnectWithTovikBlockVisual& block = connectWithTovikBlock;
    SetText(block.conectWithTovikTitle, data.connectWithTovikTitle);
    SetText(block.conectWithTovikDescription, data.connectWithTovikDescription);
    SetText(block.privacyPolicyText, data.privacyPolicy.buttonText);
    SetText(block.supportText, data.support.buttonText);
    SetText(block.informationText, data.information.informationText);
    TovLogger::Log(kTag, "CP AboutUs: Social media links: " + std::to_string(data.socialLinks.size()));
    // The extra top padding is applied only when there are links to make room for.
    if (!data.socialLinks.empty())
        if (engine::VerticalLayoutGroup* layout = connectWithTovikVerticalLayoutGroup.Get())
            layout->padding.top = SocialLinksTopPadding;
    // A later fill replaces the buttons, never adds to them. They leave the layouts at
    // once; the objects go at the end of the frame.
    for (auto& ref : block.socialLinks)
        if (CPAboutUsSocialMediaButton* old = ref.Get()) {
            old->gameObject()->SetActive(false);
            engine::Destroy(old->gameObject());
        }
    block.socialLinks.clear();
    engine::GameObject* panel = block.panelForSocialMediaButtons.Get();
    // Placed after the clean-up, so that an empty list also removes the buttons of an earlier
    // fill.
    if (data.socialLinks.empty())
        return;
    if (!panel || !block.defaultSocialMediaButton) {
        TovLogger::LogError(kTag, "The connect block has no social button template or panel; links not shown");
        return;
    }
    int index = 0;
    for (const CPDataSocialLink& link : data.socialLinks) {
        engine::GameObject* go = engine::Templates::Instantiate(block.defaultSocialMediaButton, panel->transform());
        if (!go)
            return;
        auto* button = go->GetComponent<CPAboutUsSocialMediaButton>();
        // Each copy comes from the same template, so the rest would fail too: the copy is removed
        // and the loop ends.
        if (!button) {
            TovLogger::LogError(kTag, "The social button template carries no CPAboutUsSocialMediaButton");
            engine::Destroy(go);
            return;
        }
        // The index is raised before use, so the names start at SocialMediaButton1.
        go->SetName("SocialMediaButton" + std::to_string(++index));
        button->SetData(link.socialImageSprite, link.url);
        engine::Transform* t = go->transform();
        // Scale and depth are set after parenting, because the panel can affect both; x and y stay
        // as they are.
        t->SetLocalScale({1, 1, 1});
        engine::Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x, p.y, 1});
        // Shown last, once icon, link and placement are set. The list entry then lets the next
        // fill find and remove the button.
        go->SetActive(true);
        block.socialLinks.emplace_back(button);
    }
}

void CPAboutUsDataManager::LearnMoreAboutTovikBlock(const CPDataLearnMoreAboutBlock& data) {
    SetText(learnMoreAboutTovikBlock.learnMoreAboutUsTitle, data.learnMoreAboutUsTitle);
    SetText(learnMoreAboutTovikBlock.learnMoreAboutUsDescription, data.learnMoreAboutUsDescription);
    SetText(learnMoreAboutTovikBlock.learnMoreAboutUsButtonTxt, data.learnMoreAboutUsButtonText);
}

// The part that the newsletter and rate blocks have in common: two images, the button's colour and
// its text. Their own titles and descriptions are set by the callers.
void CPAboutUsDataManager::FillBlockVisual(const CPAbaoutUSBlockVisual& visual, const CPDataAboutUsBlock& data) {
    UpdateSpriteBasedOnBackendData(visual.frontImage.Get(), data.frontSprite);
    UpdateSpriteBasedOnBackendData(visual.bgImage.Get(), data.bgSprite);
    if (engine::Image* button = visual.buttonColor.Get())
        button->SetColor(SetColor(data.buttonColor));
    SetText(visual.buttonText, data.buttonText);
}

void CPAboutUsDataManager::FillNewsletterBlock(const CPDataNewsletterBlock& data) {
    FillBlockVisual(newsletterBlock, data);
    SetText(newsletterBlock.newsletterTitle, data.newsletterTitle);
    SetText(newsletterBlock.newsletterDescription, data.newsletterDescription);
}

void CPAboutUsDataManager::FillRateUsBlock(const CPDataAboutUs& data) {
    FillBlockVisual(rateUsBlock, data.rateUsBlock);
    SetText(rateUsBlock.rateUsTitle, data.rateUsBlock.rateUsTitle);
    SetText(rateUsBlock.rateDescription, data.rateUsBlock.rateUsDescription);
}

void CPAboutUsDataManager::FillFooter(const CPDataAboutUs& data) {
    SetText(footer.footerText, data.footer.footerText);
    const engine::Color color = SetColor(data.footer.footerBGColor);
    // The footer's background can consist of several images, which all take the same colour.
    for (auto& ref : footer.footerBGColor)
        if (engine::Image* image = ref.Get())
            image->SetColor(color);
}

}  // namespace Tov::CrossPromotion
