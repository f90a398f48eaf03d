#pragma once
// What the game calls on the menu: the teasers in when the play button has appeared, out
// when a game starts. Class-wide state only; it survives scene changes.
namespace Tov::CrossPromotion {

class CPModule;

class CPController {
public:
    static void AnimateCrossPromotionIn();
    static void AnimateCrossPromotionOut();
    static void ShowCrossPromotionInstant();
    static void HideCrossPromotionInstant();
    static bool CheckIfModuleCanBeAnimated(const CPModule* module);
    static bool CheckSubModuleIfCanBeAnimateIN(const CPModule* module);
    static bool CheckSubModuleIfCanBeAnimateOUT(const CPModule* module);
    static void SetSubModuleAnimationState(const CPModule* module, bool state);

    static bool isPromoPageAnimatedIN();
    static bool isNewsPageAnimatedIN();
    static bool isAboutUsPageAnimatedIN();

private:
    static void AnimateIn(bool immediate);
    static void AnimateOut(bool immediate);
};

}  // namespace Tov::CrossPromotion
