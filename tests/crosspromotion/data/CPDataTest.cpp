/*
 * Checks how a JSON text becomes a CPData record and how raw image bytes become a sprite. The
 * parsing tests hand FromJson a text, a record to fill and an optional error string, then read the
 * record back through its fields and HasModule. The image tests encode small pixel buffers as PNG
 * in memory, so they need no picture files, and pass the bytes to the converter's static methods.
 * Those tests run on the WorldTest fixture, while the parsing tests need none.
 */
#include "crosspromotion/data/CPData.h"

#include <gtest/gtest.h>

#include <string>

using Tov::CrossPromotion::CPData;

TEST(CPDataTest, ReadsNestedRecordsAndKeepsDefaultsForMissingKeys) {
    CPData d;
    std::string error;
    ASSERT_TRUE(CPData::FromJson(R"({
        "aboutUs": {"headerImageTitle": "Hi", "socialLinks": [{"socialImage": "http://x/a.png", "url": "u"}],
                    "footer": {"footerText": "f", "footerBGColor": {"r": 1, "g": 2, "b": 3, "a": 4}}},
        "newsPage": {"popUpMsg": {"hide": true, "text": "t"}, "newsPageURL": "http://n"},
        "crosspromotionModules": ["newsModule"], "settingsModules": null})",
                                 d, &error))
        << error;
    EXPECT_EQ(d.aboutUs.headerImageTitle, "Hi");
    ASSERT_EQ(d.aboutUs.socialLinks.size(), 1u);
    EXPECT_EQ(d.aboutUs.socialLinks[0].url, "u");
    EXPECT_EQ(d.aboutUs.footer.footerBGColor.b, 3);
    EXPECT_TRUE(d.newsPage.popUpMsg.hide);
    EXPECT_EQ(d.newsPage.newsPageURL, "http://n");
    EXPECT_TRUE(d.HasModule("newsModule"));
    EXPECT_FALSE(d.HasModule("promotionModule"));
    // promoPage is absent from the text and settingsModules is null: both read as empty and
    // neither fails the parse.
    EXPECT_TRUE(d.promoPage.promoPageUrl.empty());
    EXPECT_TRUE(d.settingsModules.empty());
}

// The fraction is cut, not rounded: 254.7 gives 254. 1e30 fits no integer type, so the clamp has
// to come before the conversion. The null error pointer is accepted too.
TEST(CPDataTest, ColoursAreClampedToByteRange) {
    CPData d;
    ASSERT_TRUE(CPData::FromJson(
        R"({"aboutUs": {"headerBackgroundColor": {"r": -20, "g": 300, "b": 254.7, "a": 1e30}}})", d, nullptr));
    EXPECT_EQ(d.aboutUs.headerBackgroundColor.r, 0);
    EXPECT_EQ(d.aboutUs.headerBackgroundColor.g, 255);
    EXPECT_EQ(d.aboutUs.headerBackgroundColor.b, 254);
    EXPECT_EQ(d.aboutUs.headerBackgroundColor.a, 255);
}

TEST(CPDataTest, BadTextsFailAndNameTheKey) {
    struct Case {
        const char* json;
        const char* inError;
    };
    const Case cases[] = {
        {"{not json", ""},
        {"[1,2]", "object"},
        {R"({"newsPage": {"newsPageURL": 5}})", "newsPage.newsPageURL"},
        {R"({"crosspromotionModules": [1]})", "crosspromotionModules"},
        {R"({"aboutUs": {"socialLinks": ["x"]}})", "aboutUs.socialLinks"},
    };
    for (const Case& c : cases) {
        CPData d;
        // Filled beforehand to show that a failed parse leaves the record's old list in place,
        // even when the bad value is in that same list.
        d.crosspromotionModules = {"kept"};
        std::string error;
        EXPECT_FALSE(CPData::FromJson(c.json, d, &error)) << c.json;
        EXPECT_NE(error.find(c.inError), std::string::npos) << c.json << " -> " << error;
        EXPECT_TRUE(d.HasModule("kept")) << c.json;
    }
}

#include "crosspromotion/data/CPModuleBackendDataController.h"
#include "engine/io/ImageDecode.h"
#include "engine/ui/UISprite.h"
#include "tests/testing/WorldFixture.h"

using Tov::CrossPromotion::CPModuleBackendDataController;

class CPImageBytesTest : public WorldTest {};

TEST_F(CPImageBytesTest, UntrustedBytesBecomeASpriteOnlyWithinTheLimits) {
    // Width 4, height 3 and four bytes per pixel make 48 bytes.
    std::vector<std::uint8_t> px(4 * 3 * 4, 200);
    auto png = engine::ImageDecode::EncodePNG(px.data(), 4, 3);
    auto sprite = CPModuleBackendDataController::ConvertBytesToSprite(png);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);

    // Only the width is excessive: one row of 2100 pixels is just 8400 bytes, so a limit on the
    // byte count alone would let it through.
    std::vector<std::uint8_t> wide(2100 * 1 * 4, 1);
    EXPECT_EQ(CPModuleBackendDataController::ConvertBytesToSprite(engine::ImageDecode::EncodePNG(wide.data(), 2100, 1)),
              nullptr)
        << "wider than the limit";
    // The first half still starts with a valid PNG signature, so looking at the header is not
    // enough to accept the bytes.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_EQ(CPModuleBackendDataController::ConvertBytesToSprite(truncated), nullptr);
    EXPECT_EQ(CPModuleBackendDataController::ConvertBytesToSprite({'G', 'I', 'F', '8'}), nullptr);
    EXPECT_FALSE(CPModuleBackendDataController::UpdateSpriteBasedOnBackendData(nullptr, png));
}
