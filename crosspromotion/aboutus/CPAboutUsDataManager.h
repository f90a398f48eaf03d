#pragma once
// Fills the parents page from the module data: header, connect block with one button
// per social link, the optional newsletter and rate-us blocks, the learn-more block, the
// footer, and the version line's marks. Lives on the page's canvas.
#include <string>
#include <vector>

#include "crosspromotion/data/CPData.h"
#include "crosspromotion/data/CPModuleBackendDataController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
class Text;
class VerticalLayoutGroup;
}

namespace Tov::CrossPromotion {

enum class AboutUsBlockType {
    None = 0,
    ConnectWithTovikBlock = 1,
    NewsletterBlock = 2,
    RateUsBlock = 3,
    LearnMoreAboutBlock = 4
};
const char* AboutUsBlockTypeName(AboutUsBlockType type);

// One social network's button: its icon and where it leads.
class CPAboutUsSocialMediaButton : public engine::Behaviour {
public:
    engine::Ref<engine::Image> icon;
    std::string url;

    void SetData(const ImageBytes& iconBytes, const std::string& link);
    // Opens the link through the module's link policy (no gate: the page is behind it).
    void OpenSocialMediaWebsite();
};

struct CPAbaoutUSBlockVisual {
    engine::Ref<engine::GameObject> BlockObject;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Image> frontImage, buttonColor, bgImage;
};

struct CPVisualNewsletterBlock : CPAbaoutUSBlockVisual {
    AboutUsBlockType aboutUsBlockType = AboutUsBlockType::NewsletterBlock;
    engine::Ref<engine::Text> newsletterTitle, newsletterDescription;
};

// The rate-us block's scene references (the data record of the same name lives in the
// data namespace).
namespace Visual {
struct CPDataRateUsBlock : CPAbaoutUSBlockVisual {
    engine::Ref<engine::Text> rateDescription, rateUsTitle;
};
}  // namespace Visual

struct CPAboutUSConnectWithTovikBlockVisual {
    engine::Ref<engine::Text> privacyPolicyText, supportText, informationText;
    engine::Ref<engine::Text> conectWithTovikTitle, conectWithTovikDescription;
    engine::Ref<engine::GameObject> panelForSocialMediaButtons;
    // The button every social link is made from (a packaged template).
    engine::Template defaultSocialMediaButton;
    std::vector<engine::Ref<CPAboutUsSocialMediaButton>> socialLinks;
};

struct CPAbaoutUSLearnMoreAboutTovikBlockVisual {
    engine::Ref<engine::Text> learnMoreAboutUsTitle, learnMoreAboutUsDescription, learnMoreAboutUsButtonTxt;
};

struct CPAbaoutUSFooterVisual {
    engine::Ref<engine::Text> footerText;
    std::vector<engine::Ref<engine::Image>> footerBGColor;
};

class CPAboutUsDataManager : public CPModuleBackendDataController {
public:
    // Top padding of the connect block's layout once it holds social buttons: they sit
    // under the block's own texts and buttons.
    static constexpr int SocialLinksTopPadding = 710;

    engine::Ref<engine::Image> headerImage, headerBGColor;
    engine::Ref<engine::Text> headerImageText;
    engine::Ref<engine::VerticalLayoutGroup> connectWithTovikVerticalLayoutGroup;
    CPAboutUSConnectWithTovikBlockVisual connectWithTovikBlock;
    CPAbaoutUSLearnMoreAboutTovikBlockVisual learnMoreAboutTovikBlock;
    CPVisualNewsletterBlock newsletterBlock;
    Visual::CPDataRateUsBlock rateUsBlock;
    CPAbaoutUSFooterVisual footer;
    engine::Ref<engine::Text> informationCommitText;
    engine::Ref<engine::GameObject> warningSign, missingBackendDataSign;

    // Fills from CPDataManager::Data(); nothing without data.
    void FillUIWithCPData() override;
    void FillUIWithCPData(const CPDataAboutUs& data);
    void UpdateCommitID();
    void HideWarningIconOnVersionInfoPopup();
    void CheckToEnableBlocks(const CPDataAboutUs& data);
    void FillConnectWithTovikBlock(const CPDataAboutUs& data);
    void LearnMoreAboutTovikBlock(const CPDataLearnMoreAboutBlock& data);
    void FillNewsletterBlock(const CPDataNewsletterBlock& data);
    void FillRateUsBlock(const CPDataAboutUs& data);
    void FillFooter(const CPDataAboutUs& data);
    static engine::Color SetColor(const CPDataColor& color);

    // The version line: module versions, then the build's engine version, platform and
    // bundle version.
    static std::string CommitLine();

private:
    void FillBlockVisual(const CPAbaoutUSBlockVisual& visual, const CPDataAboutUsBlock& data);
};

}  // namespace Tov::CrossPromotion
