/*
 * Connects the news and promo pages to CPDataManager. Each page registers for its image event and,
 * when it is raised, initializes its web view, fills its widgets and animates in if that was
 * requested and is allowed. The news page accepts only data the backend has sent or confirmed in
 * this run, while the promo page also fills from the stored copy. Opening a page is a separate
 * path, started by a touch.
 */
#include "crosspromotion/pages/CPNewsManager.h"

#include "crosspromotion/core/CPController.h"
#include "crosspromotion/core/CPHelper.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPTweenerInOut.h"
#include "crosspromotion/data/CPDataManager.h"
#include "crosspromotion/data/CPModuleBackendDataController.h"
#include "engine/ui/Canvas.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovLogger.h"
#include "framework/settings/TovGameSettingsController.h"

namespace Tov::CrossPromotion {

using Base::GameSettings::TovGameSettingsController;

// --- news ---

void CPNewsManager::RegisterForOnLoadedBackendImagesLoaded() {
    // Removing first means that repeated registration does not leave the page listening twice.
    UnregisterForOnLoadedBackendImagesLoaded();
    CPDataManager* dm = CPDataManager::Instance();
    dm->OnNewsBackendImagesLoaded.Add(this, &CPNewsManager::FillVisualizersWithCPData);
    // Needed when the backend sends the same text that was read from the preferences. The images
    // are not loaded again then, and the earlier image event came while the data did not yet count
    // as backend data, so this page had refused it.
    dm->OnBackendDataReceivedNotification.Add(this, &CPNewsManager::FillVisualizersWithCPData);
}

void CPNewsManager::UnregisterForOnLoadedBackendImagesLoaded() {
    // Instance() would create a manager just to remove listeners from it.
    if (!CPDataManager::IsPresent())
        return;
    CPDataManager* dm = CPDataManager::Instance();
    dm->OnNewsBackendImagesLoaded.Remove(this, &CPNewsManager::FillVisualizersWithCPData);
    dm->OnBackendDataReceivedNotification.Remove(this, &CPNewsManager::FillVisualizersWithCPData);
}

void CPNewsManager::Initialize() {
    InitializeCommon();
    // The filler sits on the canvas object. Without a canvas it is not looked up, and the fill
    // methods test for null before using it.
    if (engine::Canvas* c = canvas.Get())
        cpNewsDataManager = c->gameObject()->GetComponent<CPNewsDataManager>();
}

void CPNewsManager::CheckIfModuleCanBeShow() {
    const CPData* data = CPDataManager::Data();
    // Having the module in the record is not enough: a record that came only from the preferences
    // gives false here until the backend has answered.
    if (data && data->HasModule(CPModulesBackEndNames::NewsModule) && TovGameSettingsController::ShouldShowCrossPromotion())
        canBeShow = CPDataManager::IsDataFromBackend();
}

// Listens to two events, so it may run several times for one record. A record that is not from the
// backend, or that lacks the news module, leaves the page as it is.
void CPNewsManager::FillVisualizersWithCPData() {
    const CPData* data = CPDataManager::Data();
    if (!CPDataManager::IsDataFromBackend() || !data || !data->HasModule(CPModulesBackEndNames::NewsModule)) {
        TovLogger::LogWarning("CPNewsManager", "There is no News Page data comming from backend!... :(");
        return;
    }
    if (CPNewsWebView* view = cpWebNewsView.Get())
        view->Initialize();
    if (CPNewsDataManager* filler = cpNewsDataManager.Get())
        filler->FillUIWithCPData(data->newsPage);
    // Filled before it moves, so the page comes in with its new content. The data is filled in
    // even when one of these conditions stops the animation.
    CPTweenerInOut* tweener = Tweener();
    if (tweener && TovGameSettingsController::ShouldShowCrossPromotion() && CPManager::IsRequestedToBeAnimateIn() &&
        CPController::CheckIfModuleCanBeAnimated(this))
        tweener->Animate(AnimationType::IN);
}

void CPNewsManager::OnOpenModule() {
    // The same single-touch rule as the promo page: a two-finger tap opens nothing.
    if (Base::TovBase::IsOnScreen() || !CPHelper::SingleInputCheck())
        return;
    OpenPage("NewsPage_Enter");
}

void CPNewsManager::OnClosePopUpMessage() {
    Base::TovAnalytics::LogEventFlurry("NewsPopup_Closed");
}

// --- promo ---

void CPPromoManager::RegisterForOnLoadedBackendImagesLoaded() {
    UnregisterForOnLoadedBackendImagesLoaded();
    CPDataManager::Instance()->OnPromoBackendImagesLoaded.Add(this, &CPPromoManager::FillVisualizersWithCPData);
}

void CPPromoManager::UnregisterForOnLoadedBackendImagesLoaded() {
    // As for the news page, asking for the instance without this test could create one.
    if (CPDataManager::IsPresent())
        CPDataManager::Instance()->OnPromoBackendImagesLoaded.Remove(this, &CPPromoManager::FillVisualizersWithCPData);
}

void CPPromoManager::Initialize() {
    InitializeCommon();
    if (engine::Canvas* c = canvas.Get())
        cpPromoDataManager = c->gameObject()->GetComponent<CPPromoDataManager>();
}

// Unlike the news page, this one may be shown before any record exists; once there is a record, it
// must name the promotion module.
void CPPromoManager::CheckIfModuleCanBeShow() {
    canBeShow = false;
    const CPData* data = CPDataManager::Data();
    if (TovGameSettingsController::ShouldShowCrossPromotion() &&
        (!data || data->HasModule(CPModulesBackEndNames::PromotionModule)))
        canBeShow = true;
}

// Does nothing without a record, so whatever the teaser showed before stays.
void CPPromoManager::FillTeaser() {
    const CPData* data = CPDataManager::Data();
    if (!data)
        return;
    if (CPPromoDataManager* filler = cpPromoDataManager.Get())
        filler->FillUIWithCPData(data->promoPage);
}

void CPPromoManager::FillVisualizersWithCPData() {
    if (CPPromoWebView* view = cpPromoWebView.Get())
        view->Initialize();
    CPTweenerInOut* tweener = Tweener();
    // With stored data only, no request to animate or no tweener, the content is replaced in place
    // without any movement.
    if (!CPDataManager::IsDataFromBackend() || !CPManager::IsRequestedToBeAnimateIn() || !tweener) {
        FillTeaser();
        return;
    }
    // A teaser already in view goes out first and is refilled once it is out, so its picture does
    // not change while it is visible. Otherwise it can be filled and brought in directly.
    if (tweener->State() == AnimationType::IN) {
        // The page may be destroyed before the animation ends, so the callback holds a Ref and
        // checks it instead of using this.
        engine::Ref<CPPromoManager> self(this);
        tweener->Animate(AnimationType::OUT, [self] {
            if (CPPromoManager* p = self.Get())
                p->DataManagerFillUIAndAnimateIn();
        });
    } else {
        DataManagerFillUIAndAnimateIn();
    }
}

void CPPromoManager::DataManagerFillUIAndAnimateIn() {
    // Asked again here because the outward animation takes time and the answer may have changed.
    // On refusal the teaser is neither refilled nor brought back in.
    if (!CPController::CheckIfModuleCanBeAnimated(this))
        return;
    FillTeaser();
    if (CPTweenerInOut* tweener = Tweener())
        tweener->Animate(AnimationType::IN);
}

void CPPromoManager::OnOpenModule() {
    if (Base::TovBase::IsOnScreen() || !CPHelper::SingleInputCheck())
        return;
    OpenPage("CrossPromo_Enter");
}

}  // namespace Tov::CrossPromotion
