/*
 * Two behaviours driven by timed messages: one reports its step complete after a delay, the other
 * alternates the language table. The timers name their target as a string, so those strings must
 * match the names registered in describe.
 */
#include "content/galleries/GalleryHelpers.h"

#include "engine/core/GameObject.h"
#include "toolkit/language/LanguageManager.h"
#include "toolkit/steps/GameStepManager.h"

namespace content {

void GalleryStepper::describe(engine::ClassBuilder<GalleryStepper>& b) {
    b.Handler("PrepareStep", &GalleryStepper::PrepareStep);
    b.Handler("StartStep", &GalleryStepper::StartStep);
    b.Handler("Next", &GalleryStepper::Next);
}

void GalleryStepper::StartStep() { Invoke("Next", 2.0f); }

// The manager is looked up when the delay ends; without one, nothing happens.
void GalleryStepper::Next() {
    if (auto* manager = engine::FindObjectOfType<GameStepManager>())
        manager->StepComplete();
}

void GalleryLanguageSwitcher::describe(engine::ClassBuilder<GalleryLanguageSwitcher>& b) {
    b.Handler("Switch", &GalleryLanguageSwitcher::Switch);
}

void GalleryLanguageSwitcher::Start() {
    Switch();
    InvokeRepeating("Switch", 3.0f, 3.0f);
}

void GalleryLanguageSwitcher::Switch() {
    // The flag holds the language for the next call, so English loads first.
    LanguageManager::Load(german_ ? SystemLanguage::German : SystemLanguage::English);
    german_ = !german_;
}

}  // namespace content
