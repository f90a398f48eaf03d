// The news and promo teasers' fillers.
#include "crosspromotion/pages/CPPageDataManagers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/ImageDecode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::CrossPromotion;

namespace {

// A 4 by 4 picture with four bytes per pixel, encoded so that the fillers get bytes that really
// decode.
Tov::CrossPromotion::ImageBytes Png() {
    std::vector<std::uint8_t> px(4 * 4 * 4, 90);
    return engine::ImageDecode::EncodePNG(px.data(), 4, 4);
}

// No scene is loaded here, so the helpers create the objects and assign the managers' fields by
// hand. Each call of News or Promo builds a fresh set, and a test can fill both without them
// sharing a widget.
class CPPageDataManagersTest : public WorldTest {
protected:
    CPPageDataManagersTest() { engine::Debug::SetStderr(false); }
    // Starts inactive, so an active object later in a test can only be the filler's doing.
    static engine::GameObject* Hidden(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    template <class T>
    static T* Make(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    CPNewsDataManager* News() {
        auto* news = Make<CPNewsDataManager>("NewsCanvas");
        news->newsBGImage = Make<engine::Image>("Teaser");
        // A dark tint to start from: the teaser test can then see the filler set the colour to
        // white when it puts a picture in.
        news->newsBGImage->SetColor({0.2f, 0.2f, 0.2f, 1});
        news->newsPopUpImage = Make<engine::Image>("PopUpImage");
        news->bubbleSpeechText = Make<engine::Text>("BubbleText");
        news->popUpText = Make<engine::Text>("PopUpText");
        news->bubbleSpeechObjectToHide = Hidden("Bubble");
        news->popUpObjectToHide = Hidden("PopUp");
        news->rig_UINews = Hidden("RigNews");
        news->rig_UITextBubble = Hidden("RigBubble");
        return news;
    }
    // The promo teaser has no speech bubble and no rigs, so fewer fields are set than for the
    // news.
    CPPromoDataManager* Promo() {
        auto* promo = Make<CPPromoDataManager>("PromoCanvas");
        promo->promoBGImage = Make<engine::Image>("Teaser");
        promo->promoPopUpImage = Make<engine::Image>("PopUpImage");
        promo->popUpText = Make<engine::Text>("PopUpText");
        promo->popUpObjectToHide = Hidden("PopUp");
        return promo;
    }
};

// One message and the visibility expected of it. The hide flag wins over any content; without it,
// a text or a picture alone is enough to show the pop-up.
struct PopUpCase {
    const char* name;
    bool hide;
    const char* text;
    bool picture;
    bool shown;
};

class CPPopUpTest : public CPPageDataManagersTest, public ::testing::WithParamInterface<PopUpCase> {};

// The same message goes through both managers, so a change to the rule in one of them alone fails
// here.
TEST_P(CPPopUpTest, BothTeasersHideTheirPopUpWhenTheDataSaysHide) {
    CPNewsDataManager* news = News();
    CPDataNewsPage newsData;
    newsData.popUpMsg.hide = GetParam().hide;
    newsData.popUpMsg.text = GetParam().text;
    if (GetParam().picture)
        newsData.popUpMsg.imageSprite = Png();
    news->FillUIWithCPData(newsData);
    EXPECT_EQ(news->popUpObjectToHide->activeSelf(), GetParam().shown);
    // The text is written whatever the visibility: in the Hide case the label holds "Look!" inside
    // an inactive pop-up.
    EXPECT_EQ(news->popUpText->text(), GetParam().text);

    CPPromoDataManager* promo = Promo();
    CPDataPromoPage promoData;
    promoData.popUpMsg.hide = GetParam().hide;
    promoData.popUpMsg.text = GetParam().text;
    if (GetParam().picture)
        promoData.popUpMsg.imageSprite = Png();
    promo->FillUIWithCPData(promoData);
    EXPECT_EQ(promo->popUpObjectToHide->activeSelf(), GetParam().shown);
    EXPECT_EQ(promo->popUpText->text(), GetParam().text);
}

// Hide has both text and picture and still stays hidden. Show has only text and PictureOnly only a
// picture, and both appear.
INSTANTIATE_TEST_SUITE_P(PopUp, CPPopUpTest,
                         ::testing::Values(PopUpCase{"Hide", true, "Look!", true, false},
                                           PopUpCase{"Show", false, "Look!", false, true},
                                           PopUpCase{"PictureOnly", false, "", true, true},
                                           // No message in the data: no empty box.
                                           PopUpCase{"Empty", false, "", false, false}),
                         [](const ::testing::TestParamInfo<PopUpCase>& info) { return std::string(info.param.name); });

// The data carries a teaser picture but none for the pop-up, so one fill shows both outcomes: the
// first image gets a sprite and the second is left as it was.
TEST_F(CPPageDataManagersTest, TheNewsTeaserShowsItsRigsBubbleTextAndPicturesWhitened) {
    CPNewsDataManager* news = News();
    CPDataNewsPage data;
    data.buttonText = "New!";
    data.newsPageSprite = Png();
    news->FillUIWithCPData(data);
    EXPECT_TRUE(news->rig_UINews->activeSelf());
    EXPECT_TRUE(news->bubbleSpeechObjectToHide->activeSelf());
    EXPECT_EQ(news->bubbleSpeechText->text(), "New!");
    EXPECT_NE(news->newsBGImage->sprite, nullptr);
    EXPECT_EQ(news->newsPopUpImage->sprite, nullptr) << "no bytes: the scene's picture stays";
    EXPECT_FLOAT_EQ(news->newsBGImage->color().r, 1);
    // The bubble is visible from the first fill, so the second one has to switch it off actively;
    // merely not showing it would fail.
    data.buttonText.clear();
    news->FillUIWithCPData(data);
    EXPECT_FALSE(news->bubbleSpeechObjectToHide->activeSelf()) << "no text, no bubble";
}

// The argument means "show", the reverse of the hide flag in the data, so a caller passing that
// flag on has to negate it.
TEST_F(CPPageDataManagersTest, ThePromoFillersShowHidePopUpShowsForTrue) {
    CPPromoDataManager* promo = Promo();
    promo->ShowHidePopUp(true);
    EXPECT_TRUE(promo->popUpObjectToHide->activeSelf());
    promo->ShowHidePopUp(false);
    EXPECT_FALSE(promo->popUpObjectToHide->activeSelf());
    CPDataPromoPage data;
    data.promoSprite = {1, 2, 3};  // not an image: refused, the picture stays
    promo->FillUIWithCPData(data);
    EXPECT_EQ(promo->promoBGImage->sprite, nullptr);
}

}  // namespace
