#pragma once
// The news page: its teaser (image, speech bubble, optional pop-up) and its web page.
#include "crosspromotion/pages/CPPageWebViews.h"
#include "crosspromotion/pages/CPTeaserPage.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
class Image;
}

namespace Tov::CrossPromotion {

class CPNewsManager : public CPTeaserPage {
public:
    engine::Ref<CPNewsWebView> cpWebNewsView;
    engine::Ref<engine::Image> newsBGImage, newsPopUpImage;
    engine::Ref<engine::Text> bubbleSpeechText, popUpText;
    engine::Ref<engine::GameObject> bubbleSpeechObjectToHide, popUpObjectToHide;

    void Initialize() override;
    CPModuleType ModuleType() const override { return CPModuleType::CPNews; }
    void FillVisualizersWithCPData() override;
    void RegisterForOnLoadedBackendImagesLoaded() override;
    void UnregisterForOnLoadedBackendImagesLoaded() override;
    void CheckIfModuleCanBeShow() override;
    void OnOpenModule() override;
    void OnClosePopUpMessage();

protected:
    CPWebView* WebView() const override { return cpWebNewsView.Get(); }
};

class CPPromoManager : public CPTeaserPage {
public:
    engine::Ref<CPPromoWebView> cpPromoWebView;
    engine::Ref<engine::Image> promoBGImage, promoPopUpImage;
    engine::Ref<engine::Text> popUpText;
    engine::Ref<engine::GameObject> popUpObjectToHide;

    void Initialize() override;
    CPModuleType ModuleType() const override { return CPModuleType::CPPromo; }
    void FillVisualizersWithCPData() override;
    void RegisterForOnLoadedBackendImagesLoaded() override;
    void UnregisterForOnLoadedBackendImagesLoaded() override;
    void CheckIfModuleCanBeShow() override;
    void OnOpenModule() override;
    void DataManagerFillUIAndAnimateIn();

protected:
    CPWebView* WebView() const override { return cpPromoWebView.Get(); }

private:
    void FillTeaser();
};

}  // namespace Tov::CrossPromotion
