/*
 * Declares the two teaser pages, news and promo, each pairing a data manager that fills the teaser
 * with a web view that shows the page behind it. Both plug into CPTeaserPage by overriding its
 * hooks: WebView() hands the base the page's own view, so the shared open, close and destroy steps
 * work without knowing which page they serve.
 */
#pragma once
// The news page: its teaser (image, speech bubble, optional pop-up) and its web page.
#include "crosspromotion/pages/CPPageDataManagers.h"
#include "crosspromotion/pages/CPPageWebViews.h"
#include "crosspromotion/pages/CPTeaserPage.h"
#include "engine/core/GameObject.h"

namespace Tov::CrossPromotion {

class CPNewsManager : public CPTeaserPage {
public:
    engine::Ref<CPNewsWebView> cpWebNewsView;
    engine::Ref<CPNewsDataManager> cpNewsDataManager;  // taken from the canvas

    void Initialize() override;
    CPModuleType ModuleType() const override { return CPModuleType::CPNews; }
    void FillVisualizersWithCPData() override;
    void RegisterForOnLoadedBackendImagesLoaded() override;
    void UnregisterForOnLoadedBackendImagesLoaded() override;
    void CheckIfModuleCanBeShow() override;
    void OnOpenModule() override;
    void OnClosePopUpMessage();

protected:
    // Null while the reference is unset, so the base tests the result before using it.
    CPWebView* WebView() const override { return cpWebNewsView.Get(); }
};

class CPPromoManager : public CPTeaserPage {
public:
    engine::Ref<CPPromoWebView> cpPromoWebView;
    engine::Ref<CPPromoDataManager> cpPromoDataManager;  // taken from the canvas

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
