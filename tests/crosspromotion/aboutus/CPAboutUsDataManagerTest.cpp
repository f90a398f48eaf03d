// The parents page filled from the module data: header, blocks, social buttons, footer,
// the marks of the information panel, and when the fill waits or does not happen.
#include "crosspromotion/aboutus/CPAboutUsDataManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/Build.h"
#include "crosspromotion/aboutus/CPAboutUsManager.h"
#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPOrientationController.h"
#include "crosspromotion/data/CPDataManager.h"
#include "crosspromotion/settings/CPSettingsUIManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/ImageDecode.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovLogger.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::CrossPromotion;
using Tov::Base::EventAggregator::OnModuleInitializedEvent;
using Tov::Base::EventAggregator::TovBaseEventAggregator;

namespace {

// Loads the cross-promotion module in an in-process world, feeds it JSON built by small helpers
// and checks what the parents page then shows and where its links lead. Data goes through the data
// manager to the page's filler, which writes texts, colours and social buttons, while the page
// manager holds the link addresses. The fixture subscribes to the module's announcement, and
// Launch must have succeeded before a test uses the page or filler pointers. Tests step the world
// after sending data and before checking the result.
nlohmann::json Link(const std::string& url) {
    return {{"url", url}};
}

// Builds a record whose values can be told apart from the scene's own. The colour channels are
// bytes that turn into simple fractions, 51 / 255 = 0.2 and 102 / 255 = 0.4, and the alphas are
// low so that a test can see them being overridden. No image addresses are given.
nlohmann::json AboutUs(std::vector<std::string> blocks, std::vector<nlohmann::json> links) {
    return {{"headerImageTitle", "Hello grown-ups"},
            {"headerBackgroundColor", {{"r", 255}, {"g", 0}, {"b", 51}, {"a", 10}}},
            {"aboutUsBlocks", blocks},
            {"socialLinks", links},
            {"footer", {{"footerText", "Footer words"}, {"footerBGColor", {{"r", 0}, {"g", 102}, {"b", 0}, {"a", 0}}}}},
            {"learnMoreAboutBlock",
             {{"learnMoreAboutUsURL", "https://learn.example/"},
              {"learnMoreAboutUsTitle", "Who we are"},
              {"learnMoreAboutUsDescription", "A small studio"},
              {"learnMoreAboutUsButtonText", "Read"}}},
            {"privacyPolicy", {{"buttonText", "Privacy"}, {"url", "https://privacy.example/"}}},
            {"support", {{"buttonText", "Help"}, {"url", "https://support.example/"}}},
            {"information", {{"informationText", "Info"}}},
            {"connectWithTovikTitle", "Say hello"},
            {"connectWithTovikDescription", "We read every letter"},
            {"newsletterBlock",
             {{"newsletterTitle", "Letters"},
              {"newsletterDescription", "Monthly"},
              {"urlNewsletter", "https://news.example/"},
              {"buttonText", "Join"},
              {"buttonColor", {{"r", 0}, {"g", 0}, {"b", 255}, {"a", 0}}}}},
            {"rateUsBlock", {{"rateUsTitle", "Stars"}, {"rateUsDescription", "Tell others"}, {"urlRateUs", "https://rate.example/"}}}};
}

// Puts the record under "aboutUs" at the top level, the form in which the tests hand it to
// ProcessCPData.
std::string Json(const nlohmann::json& aboutUs) {
    return nlohmann::json{{"aboutUs", aboutUs}}.dump();
}

// Shared start for the page tests: an empty scene, the framework instance with logging on, and a
// loader that has not been run yet. This leaves a test free to change preferences or runtime data
// before the module loads.
class CPAboutUsPageTest : public WorldTest {
protected:
    CPAboutUsPageTest() {
        engine::Debug::SetStderr(false);
        content::RegisterBuild();
        engine::SceneManager::LoadScene("empty");
        Step();
        Tov::Base::TovBase::Instance();
        TovLogger::Enabled(true);
        // Subscribed before anything is loaded, so the module's announcement cannot be missed.
        TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>().Subscribe(
            OnModuleInitializedEvent::EventAction(this, "init", [this](const std::string& key) {
                // The event carries the key of the module that is ready, and other modules'
                // announcements must not end the wait in Launch.
                if (key == CPLoader::ModuleKey)
                    announced++;
            }));
    }

    // Loads the module, steps the world until it is announced, then fetches the page and its
    // filler. It returns void because the fatal assertions require that. It also demands a filler,
    // so the settings-only test, where that reference is null, loads the module by hand.
    void Launch() {
        loader.LoadAndInitializeModule();
        // The limit of 200 steps turns a module that never announces itself into a failed
        // assertion instead of an endless loop.
        for (int i = 0; i < 200 && announced == 0; ++i)
            Step();
        ASSERT_GT(announced, 0);
        // The lookup returns the general module type, so the cast relies on the module registered
        // as CPAboutUs being this manager.
        page = static_cast<CPAboutUsManager*>(CPManager::Instance()->FindModule(CPModuleType::CPAboutUs));
        ASSERT_NE(page, nullptr);
        filler = page->cpAboutUsDataManager.Get();
        ASSERT_NE(filler, nullptr);
    }

    // Leaves out objects already marked for destruction, so buttons that are being replaced do not
    // count beside their successors.
    std::vector<CPAboutUsSocialMediaButton*> LiveSocialButtons() {
        std::vector<CPAboutUsSocialMediaButton*> out;
        for (auto* b : engine::FindObjectsOfType<CPAboutUsSocialMediaButton>(true))
            if (!b->gameObject()->IsDestroying())
                out.push_back(b);
        return out;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string("<none>"); }
    // Searches the captured log for a fragment, so a test need not know the whole message.
    bool Logged(const std::string& part) const {
        for (auto& e : engine::Debug::Captured())
            if (e.message.find(part) != std::string::npos)
                return true;
        return false;
    }

    CPLoader loader;
    int announced = 0;
    // Both pointers are null until Launch sets them, and the fixture does not own what they point
    // to.
    CPAboutUsManager* page = nullptr;
    CPAboutUsDataManager* filler = nullptr;
};

TEST_F(CPAboutUsPageTest, DataFillsTheHeaderConnectBlockSocialButtonsBlocksAndFooter) {
    Launch();
    // Recorded as 0 first, so the 710 checked further down is known to come from the fill and not
    // from the scene.
    EXPECT_EQ(filler->connectWithTovikVerticalLayoutGroup->padding.top, 0) << "the scene's value before data";
    // The last argument says where the text came from: true for a backend answer, false for stored
    // data.
    CPDataManager::Instance()->ProcessCPData(
        Json(AboutUs({"NewsletterBlock"}, {Link("https://a.example/"), Link("https://b.example/"),
                                           Link("https://c.example/")})),
        true);
    Step();
    EXPECT_EQ(TextOf(filler->headerImageText), "Hello grown-ups");
    // The record's 255, 0, 51 become 1, 0 and 0.2. Its alpha of 10 would be about 0.04, so a
    // result of 1 shows that alpha is not taken from the data.
    const engine::Color header = filler->headerBGColor->color();
    EXPECT_FLOAT_EQ(header.r, 1);
    EXPECT_FLOAT_EQ(header.g, 0);
    EXPECT_FLOAT_EQ(header.b, 0.2f);
    EXPECT_FLOAT_EQ(header.a, 1) << "colours are shown opaque";
    const auto& connect = filler->connectWithTovikBlock;
    EXPECT_EQ(TextOf(connect.conectWithTovikTitle), "Say hello");
    EXPECT_EQ(TextOf(connect.conectWithTovikDescription), "We read every letter");
    EXPECT_EQ(TextOf(connect.privacyPolicyText), "Privacy");
    EXPECT_EQ(TextOf(connect.supportText), "Help");
    EXPECT_EQ(TextOf(connect.informationText), "Info");
    EXPECT_EQ(filler->connectWithTovikVerticalLayoutGroup->padding.top, 710);
    // Counted twice, once among the objects in the world and once in the filler's own list, so a
    // button missing from either is noticed.
    ASSERT_EQ(LiveSocialButtons().size(), 3u);
    ASSERT_EQ(connect.socialLinks.size(), 3u);
    // The first and last entries are compared to show that the buttons keep the order of the data.
    EXPECT_EQ(connect.socialLinks[0]->url, "https://a.example/");
    EXPECT_EQ(connect.socialLinks[2]->url, "https://c.example/");
    for (const auto& b : connect.socialLinks) {
        EXPECT_TRUE(b->gameObject()->activeSelf());
        // The buttons must hang under the panel meant for them, with scale 1 and depth 1 after the
        // move.
        EXPECT_EQ(b->transform()->parent(), connect.panelForSocialMediaButtons->transform());
        EXPECT_FLOAT_EQ(b->transform()->localPosition().z, 1);
        EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1);
    }
    EXPECT_TRUE(Logged("CP AboutUs: Social media links: 3"));
    EXPECT_EQ(TextOf(filler->learnMoreAboutTovikBlock.learnMoreAboutUsTitle), "Who we are");
    EXPECT_EQ(TextOf(filler->learnMoreAboutTovikBlock.learnMoreAboutUsButtonTxt), "Read");
    EXPECT_EQ(TextOf(filler->newsletterBlock.newsletterTitle), "Letters");
    EXPECT_EQ(TextOf(filler->newsletterBlock.buttonText), "Join");
    // The record gives blue 255 and alpha 0, so an alpha of 1 shows that button colours are made
    // opaque too.
    EXPECT_FLOAT_EQ(filler->newsletterBlock.buttonColor->color().b, 1);
    EXPECT_FLOAT_EQ(filler->newsletterBlock.buttonColor->color().a, 1);
    EXPECT_EQ(TextOf(filler->rateUsBlock.rateUsTitle), "Stars");
    EXPECT_EQ(TextOf(filler->rateUsBlock.rateDescription), "Tell others");
    EXPECT_EQ(TextOf(filler->footer.footerText), "Footer words");
    // One footer colour is applied to two images. Its green of 102 becomes 0.4 and its alpha of 0
    // becomes 1.
    ASSERT_EQ(filler->footer.footerBGColor.size(), 2u);
    for (const auto& image : filler->footer.footerBGColor) {
        EXPECT_FLOAT_EQ(image->color().g, 0.4f);
        EXPECT_FLOAT_EQ(image->color().a, 1);
    }
    // The links follow the data.
    EXPECT_EQ(page->privacyPolicyURL, "https://privacy.example/");
    EXPECT_EQ(page->supportURL, "https://support.example/");
    EXPECT_EQ(page->newsletterURL, "https://news.example/");
    EXPECT_EQ(page->learnMoreAboutTovikURL, "https://learn.example/");
    EXPECT_EQ(page->rateUsUrl, "https://rate.example/");
}

// One row of the table: the block names sent in the data and which of the two optional blocks
// should then be visible. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct BlocksCase {
    const char* name;
    std::vector<std::string> blocks;
    bool newsletter, rateUs;
};

// Joins the page fixture with the table, so each row runs in a freshly built world.
class CPAboutUsBlocksTest : public CPAboutUsPageTest, public ::testing::WithParamInterface<BlocksCase> {};

TEST_P(CPAboutUsBlocksTest, OnlyTheListedOptionalBlocksAreShownWhateverTheirCase) {
    Launch();
    // Sent without social links, since only the visibility of the blocks matters here.
    CPDataManager::Instance()->ProcessCPData(Json(AboutUs(GetParam().blocks, {})), true);
    Step();
    EXPECT_EQ(filler->newsletterBlock.BlockObject->activeSelf(), GetParam().newsletter);
    EXPECT_EQ(filler->rateUsBlock.BlockObject->activeSelf(), GetParam().rateUs);
}

// The rows vary the case of the names, as in "NEWSLETTERBLOCK" and "rateUsBlock", and cover an
// empty list. The last row lists names that belong to neither optional block and must leave both
// hidden.
INSTANTIATE_TEST_SUITE_P(
    Blocks, CPAboutUsBlocksTest,
    ::testing::Values(BlocksCase{"None", {}, false, false},
                      BlocksCase{"NewsletterUpperCase", {"NEWSLETTERBLOCK"}, true, false},
                      BlocksCase{"RateUsMixedCase", {"rateUsBlock"}, false, true},
                      BlocksCase{"Both", {"newsletterblock", "RateUsBlock"}, true, true},
                      BlocksCase{"OtherBlockNames", {"ConnectWithTovikBlock", "LearnMoreAboutBlock", "x"}, false,
                                 false}),
    [](const ::testing::TestParamInfo<BlocksCase>& info) { return std::string(info.param.name); });

// Sends three fills in a row, with three links, then one, then none, and expects 3, 1 and 0 live
// buttons.
TEST_F(CPAboutUsPageTest, ALaterFillReplacesTheSocialButtonsAndNoLinksKeepThePadding) {
    Launch();
    CPDataManager::Instance()->ProcessCPData(
        Json(AboutUs({}, {Link("https://a.example/"), Link("https://b.example/"), Link("https://c.example/")})), true);
    Step();
    ASSERT_EQ(LiveSocialButtons().size(), 3u);
    CPDataManager::Instance()->ProcessCPData(Json(AboutUs({}, {Link("https://only.example/")})), true);
    Step(2);
    ASSERT_EQ(LiveSocialButtons().size(), 1u) << "replaced, never added to";
    // The count alone could be met by a leftover from the first fill, so the address is checked as
    // well.
    EXPECT_EQ(LiveSocialButtons()[0]->url, "https://only.example/");
    CPDataManager::Instance()->ProcessCPData(Json(AboutUs({}, {})), true);
    Step(2);
    EXPECT_TRUE(LiveSocialButtons().empty());
    EXPECT_EQ(filler->connectWithTovikVerticalLayoutGroup->padding.top, 710) << "no link leaves the padding as it was";
}

TEST_F(CPAboutUsPageTest, DataArrivingWhileThePanelIsOpenIsAppliedAfterItCloses) {
    Launch();
    // Remembers the scene's own title, so the test does not depend on its wording.
    const std::string sceneTitle = TextOf(filler->headerImageText);
    // Passing the parents' gate is what opens the panel, and the state is asserted because the
    // rest of the test means nothing with a closed one.
    page->OnParentsLockFinished(true);
    ASSERT_EQ(page->State(), CPAboutUsState::Open);
    CPDataManager::Instance()->ProcessCPData(Json(AboutUs({}, {Link("https://a.example/")})), true);
    // Several steps pass to show that the waiting data is not applied after a short delay either.
    Step(5);
    EXPECT_EQ(TextOf(filler->headerImageText), sceneTitle) << "never changes in front of the user";
    // The links wait together with the texts, so a button on the open page cannot lead somewhere
    // its label does not say.
    EXPECT_EQ(page->privacyPolicyURL, CPWebServiceURLs::PrivacyPolicyURL);
    // Closing releases the waiting data, and one further step is enough for it to appear without
    // being sent again.
    page->ChangeModuleState(CPAboutUsState::Close);
    Step();
    EXPECT_EQ(TextOf(filler->headerImageText), "Hello grown-ups");
    EXPECT_EQ(LiveSocialButtons().size(), 1u);
    EXPECT_EQ(page->privacyPolicyURL, "https://privacy.example/");
}

TEST_F(CPAboutUsPageTest, StoredDataInAnotherLanguageKeepsTheSceneTextsAndTheBuiltInLinks) {
    // Set before the module loads, so the stored data counts as belonging to another language from
    // the start.
    engine::PlayerPrefs::SetString(CPDataManager::LanguageKey, "German");
    Launch();
    const std::string sceneTitle = TextOf(filler->headerImageText);
    // Passed as stored data. The record would show the newsletter block, add a button and change
    // the links, so each check below would notice a fill.
    CPDataManager::Instance()->ProcessCPData(Json(AboutUs({"NewsletterBlock"}, {Link("https://a.example/")})), false);
    Step();
    EXPECT_EQ(TextOf(filler->headerImageText), sceneTitle);
    EXPECT_FALSE(filler->newsletterBlock.BlockObject->activeSelf());
    EXPECT_TRUE(LiveSocialButtons().empty());
    EXPECT_EQ(page->privacyPolicyURL, CPWebServiceURLs::PrivacyPolicyURL);
    EXPECT_EQ(page->learnMoreAboutTovikURL, CPWebServiceURLs::LearnMoreURL);
}

TEST_F(CPAboutUsPageTest, ASocialButtonOpensItsLinkThroughTheLinkPolicyAndKeepsTheTemplateIconWithoutBytes) {
    Launch();
    // Built by hand and given straight to the filler, because the icon bytes are part of the
    // record here and no download is involved.
    CPDataAboutUs record;
    // 4 by 4 pixels with 4 bytes each, 64 bytes in all.
    std::vector<std::uint8_t> px(4 * 4 * 4, 200);
    CPDataSocialLink withIcon{"", engine::ImageDecode::EncodePNG(px.data(), 4, 4), "https://social.example/page"};
    CPDataSocialLink hostile{"", {}, "javascript:alert(1)"};
    record.socialLinks = {withIcon, hostile};
    // Called directly, so the buttons can be checked at once without stepping the world.
    filler->FillUIWithCPData(record);
    const auto& buttons = filler->connectWithTovikBlock.socialLinks;
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_NE(buttons[0]->icon.Get(), nullptr);
    EXPECT_NE(buttons[0]->icon->sprite, nullptr) << "the link's picture";
    EXPECT_EQ(buttons[1]->icon->sprite, nullptr) << "the template's plain icon stays";
    // The names count from 1, so the button at index 0 is SocialMediaButton1.
    EXPECT_EQ(buttons[0]->gameObject()->name(), "SocialMediaButton1");
    page->OnParentsLockFinished(true);  // the buttons take taps on the open panel
    ASSERT_TRUE(buttons[0]->gameObject()->activeInHierarchy());
    buttons[0]->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"https://social.example/page"});
    buttons[1]->GetComponent<engine::Button>()->Press();
    // The list still holds the one address from the first button, and the log line checked next
    // shows that the press was refused rather than lost.
    EXPECT_EQ(engine::Application::OpenedURLs().size(), 1u) << "a script link is never opened";
    EXPECT_TRUE(Logged("Refused to open a link"));
}

TEST_F(CPAboutUsPageTest, TheWarningSignGoesWithBackendDataAndTheMissingSignShowsAnEmptyImageAddress) {
    Launch();
    ASSERT_TRUE(filler->warningSign->activeSelf());
    // The same text is sent twice in this test, first as stored data and then as the backend's
    // answer, so the difference in the signs comes from the source and not from the content.
    CPDataManager::Instance()->ProcessCPData(Json(AboutUs({}, {})), false);
    Step();
    EXPECT_TRUE(filler->warningSign->activeSelf()) << "stored data only";
    EXPECT_FALSE(filler->missingBackendDataSign->activeSelf());
    // The backend confirms the same text: the notification hides the warning; the images'
    // addresses were empty, so the missing-data mark shows.
    CPDataManager::Instance()->ProcessCPData(Json(AboutUs({}, {})), true);
    Step();
    EXPECT_FALSE(filler->warningSign->activeSelf());
    EXPECT_TRUE(filler->missingBackendDataSign->activeSelf());
}

TEST_F(CPAboutUsPageTest, TheVersionLineAndTheBuiltInLinksAreSetAtInitialisation) {
    Launch();
    // Compared with the function that builds the line, so the test holds for whatever build it
    // runs in.
    EXPECT_EQ(TextOf(filler->informationCommitText), CPAboutUsDataManager::CommitLine());
    EXPECT_EQ(page->privacyPolicyURL, CPWebServiceURLs::PrivacyPolicyURL);
    EXPECT_EQ(page->supportURL, CPWebServiceURLs::SupportURL);
    EXPECT_EQ(page->newsletterURL, CPWebServiceURLs::NewsletterURL);
    page->OnParentsLockFinished(true);
    page->OpenWebsiteSupport();
    // No data has been processed, so the address that opens is the built-in one.
    EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{CPWebServiceURLs::SupportURL});
}

TEST_F(CPAboutUsPageTest, SettingPageOnlyHasNoVersionLineNoBuiltInLinksAndNoFill) {
    // Must be set before loading, because the mode decides what the module sets up while it
    // initialises.
    Tov::Base::TovBase::Instance()->RuntimeCoreData().crossPromotionInformationData.overlayMode = 1;
    loader.LoadAndInitializeModule();
    for (int i = 0; i < 200 && announced == 0; ++i)
        Step();
    page = static_cast<CPAboutUsManager*>(CPManager::Instance()->FindModule(CPModuleType::CPAboutUs));
    ASSERT_NE(page, nullptr);
    // The manager holds no filler in this mode, although the component itself still exists in the
    // scene and is looked up there below.
    EXPECT_EQ(page->cpAboutUsDataManager.Get(), nullptr);
    EXPECT_TRUE(page->privacyPolicyURL.empty());
    auto* sceneFiller = engine::FindObjectsOfType<CPAboutUsDataManager>(true).at(0);
    EXPECT_TRUE(sceneFiller->informationCommitText->text().empty());
    CPDataManager::Instance()->ProcessCPData(Json(AboutUs({}, {Link("https://a.example/")})), false);
    Step();
    EXPECT_TRUE(LiveSocialButtons().empty());
    // The gate leads straight to the settings window, which offers the privacy policy;
    // closing it ends the module's time on screen.
    page->AboutUsButtonLogic();
    // The module counts as on screen from the moment the gate appears, before any window has
    // opened.
    EXPECT_TRUE(CPLoader::IsOnScreen()) << "while the gate is up";
    page->OnParentsLockFinished(true);
    ASSERT_TRUE(CPSettingsUIManager::Visible());
    EXPECT_TRUE(CPSettingsUIManager::Instance()->settingsPrivacyPolicyLandscape->activeSelf());
    EXPECT_FALSE(page->cpAboutUsOrientationController->AboutUsPanel()->activeSelf()) << "no panel in this mode";
    // No panel lies beneath the settings window in this mode, so going back from it must also
    // clear the on-screen state.
    CPSettingsUIManager::Instance()->OnBackButtonPressed();
    EXPECT_FALSE(CPLoader::IsOnScreen());
}

}  // namespace
