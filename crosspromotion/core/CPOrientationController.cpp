/*
 * Settles a page's layout from the screen's shape and hands the chosen canvas and tweener to the
 * CPModule on the same object. The landscape flag is the shared state: Initialize sets it,
 * possibly flips it, and the lookups of the parents page's panel and background read it
 * afterwards. Initialize therefore has to run before those lookups.
 */
#include "crosspromotion/core/CPOrientationController.h"

#include "crosspromotion/core/CPModule.h"
#include "crosspromotion/core/CPModuleSettings.h"
#include "crosspromotion/core/CPTweenerInOut.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "framework/core/TovLogger.h"

namespace Tov::CrossPromotion {

bool CPModuleSettings::IsLandscapeModeOn() {
    // A square screen counts as portrait.
    return engine::Screen::width() > engine::Screen::height();
}

void CPOrientationController::Initialize() {
    landscape = CPModuleSettings::IsLandscapeModeOn();
    // On a 1920x1080 screen with a portrait canvas alone, landscape starts true and is flipped to
    // false, so the choices below take the portrait side. With neither canvas the flag stays and
    // the page keeps the canvas it had.
    if (landscape ? !landscapeCanvas : !portraitCanvas) {
        const bool other = landscape ? static_cast<bool>(portraitCanvas) : static_cast<bool>(landscapeCanvas);
        if (other) {
            TovLogger::LogWarning("CPOrientationController", std::string("No ") +
                                                                 (landscape ? "landscape" : "portrait") +
                                                                 " layout on " + gameObject()->name() +
                                                                 "; the other one is kept");
            landscape = !landscape;
        }
    }
    engine::Canvas* chosen = landscape ? landscapeCanvas.Get() : portraitCanvas.Get();
    engine::Canvas* dropped = landscape ? portraitCanvas.Get() : landscapeCanvas.Get();
    CPTweenerInOut* tweener = landscape ? landscapeTweener.Get() : portraitTweener.Get();
    if (chosen)
        chosen->gameObject()->SetActive(true);
    // The comparison keeps a canvas that fills both slots from being destroyed.
    if (dropped && dropped != chosen)
        engine::DestroyImmediate(dropped->gameObject());
    if (CPModule* page = GetComponent<CPModule>()) {
        if (chosen)
            page->canvas = chosen;
        if (tweener)
            page->cpTweener = tweener;
    }
}

void CPAboutUsOrientationController::Initialize() {
    // The base step comes first because it settles which panel and background get hidden.
    CPOrientationController::Initialize();
    SetActiveAboutUsPanel(false);
}

engine::GameObject* CPAboutUsOrientationController::AboutUsPanel() const {
    return landscape ? landscapeAboutUsPanel.Get() : portraitAboutUsPanel.Get();
}

engine::GameObject* CPAboutUsOrientationController::Background() const {
    return landscape ? landscapeBackground.Get() : portraitBackground.Get();
}

void CPAboutUsOrientationController::SetActiveAboutUsPanel(bool active) {
    if (engine::GameObject* panel = AboutUsPanel())
        panel->SetActive(active);
    if (engine::GameObject* background = Background())
        background->SetActive(active);
}

}  // namespace Tov::CrossPromotion
