/*
 * Moves the promo, news and about-us teasers in and out, keeping one flag for each that says
 * whether it was last sent in. AnimateIn takes modules whose flag is down, AnimateOut those whose
 * flag is up, so repeating a call starts no second tween. The instant variants walk the same path
 * and differ only in the immediate argument given to the tweener.
 */
#include "crosspromotion/core/CPController.h"

#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPModule.h"
#include "crosspromotion/core/CPTweenerInOut.h"
#include "crosspromotion/data/CPDataManager.h"
#include "engine/core/World.h"

namespace Tov::CrossPromotion {

namespace {
struct Flags {
    bool promo = false, news = false, aboutUs = false;
};

Flags& State() {
    // The reset is registered once, on first use, and puts all three flags back to false.
    static Flags flags;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ResetRegistry::Add([] { State() = Flags{}; });
    }
    return flags;
}

// Module types without a flag give null, and both direction checks then answer false, so such
// modules are never animated here.
bool* FlagOf(const CPModule* module) {
    switch (module->ModuleType()) {
    case CPModuleType::CPPromo: return &State().promo;
    case CPModuleType::CPNews: return &State().news;
    case CPModuleType::CPAboutUs: return &State().aboutUs;
    default: return nullptr;
    }
}
}  // namespace

bool CPController::isPromoPageAnimatedIN() { return State().promo; }
bool CPController::isNewsPageAnimatedIN() { return State().news; }
bool CPController::isAboutUsPageAnimatedIN() { return State().aboutUs; }

// Without data every module may come in. Once there is data, promo and news need their module
// listed in it, while other types still pass.
bool CPController::CheckIfModuleCanBeAnimated(const CPModule* module) {
    const CPData* data = CPDataManager::IsPresent() ? CPDataManager::Data() : nullptr;
    if (!data)
        return true;
    if (module->ModuleType() == CPModuleType::CPPromo)
        return data->HasModule(CPModulesBackEndNames::PromotionModule);
    if (module->ModuleType() == CPModuleType::CPNews)
        return data->HasModule(CPModulesBackEndNames::NewsModule);
    return true;
}

bool CPController::CheckSubModuleIfCanBeAnimateIN(const CPModule* module) {
    bool* flag = FlagOf(module);
    return flag && !*flag;
}

bool CPController::CheckSubModuleIfCanBeAnimateOUT(const CPModule* module) {
    bool* flag = FlagOf(module);
    return flag && *flag;
}

// Does nothing without a manager, so a flag cannot change while there are no live modules to move.
void CPController::SetSubModuleAnimationState(const CPModule* module, bool state) {
    if (!CPManager::Instance())
        return;
    if (bool* flag = FlagOf(module))
        *flag = state;
}

void CPController::AnimateIn(bool immediate) {
    CPManager* manager = CPManager::Instance();
    if (!manager)
        return;
    for (CPModule* m : manager->LiveModules()) {
        CPTweenerInOut* tweener = m->Tweener();
        if (tweener && CheckIfModuleCanBeAnimated(m) && CheckSubModuleIfCanBeAnimateIN(m)) {
            // The flag goes up as the tween starts, not when it ends, so a second call during the
            // tween skips this module.
            SetSubModuleAnimationState(m, true);
            tweener->Animate(AnimationType::IN, {}, immediate);
        }
    }
    CPManager::SetIsRequestedToBeAnimateIn(true);
}

void CPController::AnimateOut(bool immediate) {
    CPManager* manager = CPManager::Instance();
    if (!manager)
        return;
    for (CPModule* m : manager->LiveModules()) {
        CPTweenerInOut* tweener = m->Tweener();
        // The data is not consulted on the way out: a teaser that came in must be able to leave
        // even if its module has since dropped out of the data.
        if (tweener && CheckSubModuleIfCanBeAnimateOUT(m)) {
            SetSubModuleAnimationState(m, false);
            tweener->Animate(AnimationType::OUT, {}, immediate);
        }
    }
    CPManager::SetIsRequestedToBeAnimateIn(false);
}

void CPController::AnimateCrossPromotionIn() { AnimateIn(false); }
void CPController::AnimateCrossPromotionOut() { AnimateOut(false); }
void CPController::ShowCrossPromotionInstant() { AnimateIn(true); }
void CPController::HideCrossPromotionInstant() { AnimateOut(true); }

}  // namespace Tov::CrossPromotion
