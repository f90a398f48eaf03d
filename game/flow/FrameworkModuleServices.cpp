/*
 * Keeps a set of replaceable callbacks and forwards each static call to the one installed for it.
 * An entry that was not set is skipped, and the calls that return a bool then give false.
 */
#include "game/flow/FrameworkModuleServices.h"

namespace {

// Entry points describe the program (which modules it links), not a run: a new World keeps them.
struct Services {
    std::function<void()> initializeAds;
    std::function<void()> animateIn;
    std::function<void()> animateOut;
    std::function<bool()> isStarterPresent;
    std::function<void()> releaseStarter;
};

// Built on first use, so a setter that runs during static initialization still finds a constructed
// record.
Services& S() {
    static Services services;
    return services;
}

bool Call(const std::function<void()>& fn) {
    if (!fn)
        return false;
    // The true that follows means the callback ran, not that its work succeeded.
    fn();
    return true;
}

}  // namespace

bool FrameworkModuleServices::InitializeAds() {
    return Call(S().initializeAds);
}

bool FrameworkModuleServices::AnimateCrossPromotionIn() {
    return Call(S().animateIn);
}

bool FrameworkModuleServices::AnimateCrossPromotionOut() {
    return Call(S().animateOut);
}

bool FrameworkModuleServices::IsStarterPresent() {
    // The emptiness test must come first, because calling an empty std::function throws.
    return S().isStarterPresent && S().isStarterPresent();
}

void FrameworkModuleServices::ReleaseStarter() {
    Call(S().releaseStarter);
}

void FrameworkModuleServices::SetInitializeAds(std::function<void()> initializeAds) {
    S().initializeAds = std::move(initializeAds);
}

// Replaces both callbacks together; an empty one makes its call answer false again.
void FrameworkModuleServices::SetCrossPromotion(std::function<void()> animateIn,
                                                std::function<void()> animateOut) {
    S().animateIn = std::move(animateIn);
    S().animateOut = std::move(animateOut);
}

void FrameworkModuleServices::SetStarter(std::function<bool()> isPresent, std::function<void()> release) {
    S().isStarterPresent = std::move(isPresent);
    S().releaseStarter = std::move(release);
}
