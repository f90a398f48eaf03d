#pragma once
// What the news and promo pages share: the teaser's data subscriptions and the game
// settings subscription, and the close step.
#include "crosspromotion/core/CPModule.h"
#include "framework/settings/TovGameSettingsModuleType.h"

namespace Tov::CrossPromotion {

class CPWebView;

class CPTeaserPage : public CPModule {
public:
    void OnCloseModule() override;
    void OnWebViewClose();
    void OnCloseLoadingOverlay();
    void OnSettingsDataChanged(Base::GameSettings::TovGameSettingsModuleType type);

    void Update() override;
    void OnDestroy() override;

protected:
    virtual CPWebView* WebView() const = 0;
    // The steps of Initialize both pages share.
    void InitializeCommon();
    // The open step both pages share, after their own checks.
    void OpenPage(const char* analyticsEvent);
};

}  // namespace Tov::CrossPromotion
