#pragma once
// Full-screen loading overlay shared by the news and promo pages: spinner, background,
// home button and a connection-problem panel. Made from the template
// "CPWebViewLoadingOverlay" on first use; not kept across scene loads.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Tov::CrossPromotion {

class CPWebViewLoadingOverlay : public engine::Behaviour {
public:
    static constexpr const char* TemplateName = "CPWebViewLoadingOverlay";
    enum class State { Close = 1, Open = 2 };

    engine::Ref<engine::GameObject> landscape, portrait;
    engine::Ref<engine::GameObject> loadingOverlayBG, loadingSprite, popUpPanel;
    engine::Event<> OnCloseLoadingOverlay;

    static CPWebViewLoadingOverlay* GetInstance();
    static CPWebViewLoadingOverlay* Existing();
    static void RegisterTemplate();

    void ShowLoading();
    void HideLoading();
    void CloseLoadingOverlay(bool sendCallback);
    bool IsVisible() const;
    State CurrentState() const { return state; }

    void HomeButtonLogic() { CloseLoadingOverlay(true); }
    void ShowOverlayBG();
    void ShowConectionProblemPopUp();
    // The connection message over the overlay; HideLoading closes it (and no other pop-up).
    void ShowMessage(const std::string& text, const std::string& button);
    void CloseConectionProblemPopUp();

    void Update() override;
    void OnDestroy() override;

private:
    State state = State::Close;
    engine::Ref<engine::GameObject> loadingCanvas;
    bool popUpOpen = false;
};

}  // namespace Tov::CrossPromotion
