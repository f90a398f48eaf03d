#pragma once
// The backend's "crosspromotionData" value. Fields marked local are never read from the
// answer: they hold the bytes of downloaded images.
#include <cstdint>
#include <string>
#include <vector>

namespace Tov::CrossPromotion {

using ImageBytes = std::vector<std::uint8_t>;

// Each member 0 to 255 (clamped on reading).
struct CPDataColor {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

struct CPDataPopUpMsg {
    std::string image;
    ImageBytes imageSprite;  // local
    bool hide = false;
    std::string text;
};

struct CPDataSocialLink {
    std::string socialImage;
    ImageBytes socialImageSprite;  // local
    std::string url;
};

struct CPDataPrivacyPolicy {
    std::string buttonText;
    std::string url;
};

struct CPDataSupport {
    std::string buttonText;
    std::string url;
};

struct CPDataFooter {
    std::string footerText;
    CPDataColor footerBGColor;
};

struct CPDataInformation {
    std::string informationText;
};

struct CPDataLearnMoreAboutBlock {
    std::string learnMoreAboutUsURL;
    std::string learnMoreAboutUsDescription;
    std::string learnMoreAboutUsButtonText;
    std::string learnMoreAboutUsTitle;
};

struct CPDataAboutUsBlock {
    std::string buttonText;
    std::string frontImage;
    ImageBytes frontSprite;  // local
    CPDataColor buttonColor;
    std::string bgImage;
    ImageBytes bgSprite;  // local
};

struct CPDataNewsletterBlock : CPDataAboutUsBlock {
    std::string newsletterTitle;
    std::string urlNewsletter;
    std::string newsletterDescription;
};

struct CPDataRateUsBlock : CPDataAboutUsBlock {
    std::string urlRateUs;
    std::string rateUsDescription;
    std::string rateUsTitle;
};

struct CPDataAboutUs {
    std::string headerImageTitle;
    CPDataColor headerBackgroundColor;
    std::vector<std::string> aboutUsBlocks;
    std::vector<CPDataSocialLink> socialLinks;
    CPDataFooter footer;
    CPDataLearnMoreAboutBlock learnMoreAboutBlock;
    CPDataPrivacyPolicy privacyPolicy;
    CPDataRateUsBlock rateUsBlock;
    std::string aboutUsUrl;
    std::string connectWithTovikTitle;
    std::string headerImage;
    ImageBytes headerSprite;  // local
    CPDataInformation information;
    CPDataNewsletterBlock newsletterBlock;
    std::string connectWithTovikDescription;
    CPDataSupport support;
};

struct CPDataPromoPage {
    std::string promoPageUrl;
    CPDataPopUpMsg popUpMsg;
    std::string promoImageUrl;
    ImageBytes promoSprite;  // local
};

struct CPDataNewsPage {
    CPDataPopUpMsg popUpMsg;
    std::string newsPageURL;
    std::string newsPageImageUrl;
    std::string buttonText;
    ImageBytes newsPageSprite;  // local
};

struct CPData {
    CPDataAboutUs aboutUs;
    CPDataPromoPage promoPage;
    CPDataNewsPage newsPage;
    std::vector<std::string> crosspromotionModules;
    std::vector<std::string> settingsModules;

    bool HasModule(const std::string& name) const;

    // Reads the JSON text; false with a reason in error when it is not a valid record.
    // Missing keys keep their defaults; a key of the wrong type is an error naming the key.
    static bool FromJson(const std::string& text, CPData& out, std::string* error);
};

}  // namespace Tov::CrossPromotion
