/*
 * Copies the backend's texts and pictures for the news and promo teasers into their UI objects.
 * For each page, the overload without arguments fetches that page's section from CPDataManager and
 * hands it to the overload that does the work; without data the teaser is left as it was. Text and
 * object references are tested before use, so a canvas that lacks some of them is filled as far as
 * it goes.
 */
#include "crosspromotion/pages/CPPageDataManagers.h"

#include "crosspromotion/data/CPDataManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tov::CrossPromotion {

namespace {
// A message with neither text nor picture would show as an empty box beside the teaser.
bool PopUpShown(const CPDataPopUpMsg& m) {
    // The hide flag wins over content; with it clear, a picture without text is enough to show the
    // pop-up.
    return !m.hide && (!m.text.empty() || !m.imageSprite.empty());
}
}  // namespace

void CPNewsDataManager::FillUIWithCPData() {
    if (const CPData* data = CPDataManager::IsPresent() ? CPDataManager::Data() : nullptr)
        FillUIWithCPData(data->newsPage);
}

void CPNewsDataManager::FillUIWithCPData(const CPDataNewsPage& data) {
    for (auto* rig : {rig_UINews.Get(), rig_UITextBubble.Get()})
        if (rig)
            rig->SetActive(true);
    if (engine::Text* t = popUpText.Get())
        t->SetText(data.popUpMsg.text);
    if (engine::Text* t = bubbleSpeechText.Get())
        t->SetText(data.buttonText);
    // An empty button text hides the whole bubble object, not just its text.
    if (engine::GameObject* bubble = bubbleSpeechObjectToHide.Get())
        bubble->SetActive(!data.buttonText.empty());
    UpdateSpriteBasedOnBackendData(newsBGImage.Get(), data.newsPageSprite);
    UpdateSpriteBasedOnBackendData(newsPopUpImage.Get(), data.popUpMsg.imageSprite);
    if (engine::Image* image = newsBGImage.Get())
        image->SetColor(engine::Color::white());
    if (engine::GameObject* popUp = popUpObjectToHide.Get())
        popUp->SetActive(PopUpShown(data.popUpMsg));
}

void CPPromoDataManager::FillUIWithCPData() {
    if (const CPData* data = CPDataManager::IsPresent() ? CPDataManager::Data() : nullptr)
        FillUIWithCPData(data->promoPage);
}

void CPPromoDataManager::FillUIWithCPData(const CPDataPromoPage& data) {
    UpdateSpriteBasedOnBackendData(promoBGImage.Get(), data.promoSprite);
    UpdateSpriteBasedOnBackendData(promoPopUpImage.Get(), data.popUpMsg.imageSprite);
    // The text is set even when the pop-up is about to be hidden, so no older message stays in it.
    if (engine::Text* t = popUpText.Get())
        t->SetText(data.popUpMsg.text);
    // "hide" hides the pop-up, as on the news page.
    ShowHidePopUp(PopUpShown(data.popUpMsg));
}

void CPPromoDataManager::ShowHidePopUp(bool show) {
    if (engine::GameObject* popUp = popUpObjectToHide.Get())
        popUp->SetActive(show);
}

}  // namespace Tov::CrossPromotion
