#pragma once
// The news and promo teasers' fillers: put the module data's texts and images on the
// teaser. Each lives on its page's canvas.
#include "crosspromotion/data/CPData.h"
#include "crosspromotion/data/CPModuleBackendDataController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}

namespace Tov::CrossPromotion {

class CPNewsDataManager : public CPModuleBackendDataController {
public:
    engine::Ref<engine::Image> newsBGImage, newsPopUpImage;
    engine::Ref<engine::Text> bubbleSpeechText, popUpText;
    engine::Ref<engine::GameObject> bubbleSpeechObjectToHide, popUpObjectToHide;
    engine::Ref<engine::GameObject> rig_UINews, rig_UITextBubble;

    void FillUIWithCPData() override;
    void FillUIWithCPData(const CPDataNewsPage& data);
};

class CPPromoDataManager : public CPModuleBackendDataController {
public:
    engine::Ref<engine::Image> promoBGImage, promoPopUpImage;
    engine::Ref<engine::GameObject> popUpObjectToHide;
    engine::Ref<engine::Text> popUpText;

    void FillUIWithCPData() override;
    void FillUIWithCPData(const CPDataPromoPage& data);
    void ShowHidePopUp(bool show);
};

}  // namespace Tov::CrossPromotion
