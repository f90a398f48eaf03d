/*
 * Plain records for one cross-promotion answer. CPData owns the page records and the module lists
 * by value, so one object carries what the pages show. CPDataManager starts a download for each
 * image address in a CPData and writes the result into the ImageBytes field next to it, which is
 * empty until then and after a failed download. Pages read the record through
 * CPDataManager::Data(). Numbers and flags have defaults, so a new record is fully defined before
 * any key is read.
 */
#pragma once
// The backend's "crosspromotionData" value. Fields marked local are never read from the
// answer: they hold the bytes of downloaded images.
#include <cstdint>
#include <string>
#include <utility>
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

// Used by both the news and the promo page, each with its own copy, so a popup picture is one of
// the two downloads its page waits for.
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

// Shared base of the newsletter and rate-us blocks. Each of them gets its own front and background
// image this way, which makes four downloads for the two blocks.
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

// The page with the most images: one header, two for the newsletter, two for rate-us and one per
// social link. With 3 links that is 1 + 2 + 2 + 3 = 8 downloads before its images count as loaded.
struct CPDataAboutUs {
    std::string headerImageTitle;
    CPDataColor headerBackgroundColor;
    std::vector<std::string> aboutUsBlocks;
    // Running downloads hold pointers into these elements, so the vector must not grow, shrink or
    // be reordered once they have started.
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

// Records of the module's data namespace that no page fills or reads.
struct CPDataProduct {
    std::string gameId, title, description, image, videoUrl, buttonText, buttonUrl;
    bool promoBar = false;
    std::string promoBarText;
    CPDataColor promoBarColor;
    // Needed because the constructor below suppresses the implicit default one.
    CPDataProduct() = default;
    // The parameters share the members' names: in the initializer list the outer name is the
    // member and the inner one the parameter. The strings are moved from, so the body must not
    // read them.
    CPDataProduct(std::string gameId, std::string title, std::string description, std::string image,
                  std::string videoUrl, std::string buttonText, std::string buttonUrl, bool promoBar,
                  std::string promoBarText, CPDataColor promoBarColor)
        : gameId(std::move(gameId)), title(std::move(title)), description(std::move(description)),
          image(std::move(image)), videoUrl(std::move(videoUrl)), buttonText(std::move(buttonText)),
          buttonUrl(std::move(buttonUrl)), promoBar(promoBar), promoBarText(std::move(promoBarText)),
          promoBarColor(promoBarColor) {}
};

struct CPDataCategory {
    std::string categoryId;
    std::vector<CPDataProduct> products;
    CPDataCategory() = default;
    CPDataCategory(std::string categoryId, std::vector<CPDataProduct> products)
        : categoryId(std::move(categoryId)), products(std::move(products)) {}
};

struct CPDataRateApp {
    std::string title, description, buttonText, buttonUrl;
    CPDataRateApp() = default;
    CPDataRateApp(std::string title, std::string description, std::string buttonText, std::string buttonUrl)
        : title(std::move(title)), description(std::move(description)), buttonText(std::move(buttonText)),
          buttonUrl(std::move(buttonUrl)) {}
};

struct CPDataSplash {
    std::string image, text;
    CPDataSplash() = default;
    CPDataSplash(std::string image, std::string text) : image(std::move(image)), text(std::move(text)) {}
};

// Built anew for each accepted text instead of being updated in place, so no value of an earlier
// answer can linger in it.
struct CPData {
    CPDataAboutUs aboutUs;
    CPDataPromoPage promoPage;
    CPDataNewsPage newsPage;
    std::vector<std::string> crosspromotionModules;
    std::vector<std::string> settingsModules;

    // The news and promo pages ask this with their own module name when they decide whether they
    // may be shown.
    bool HasModule(const std::string& name) const;

    // Reads the JSON text; false with a reason in error when it is not a valid record.
    // Missing keys keep their defaults; a key of the wrong type is an error naming the key.
    static bool FromJson(const std::string& text, CPData& out, std::string* error);
};

}  // namespace Tov::CrossPromotion
