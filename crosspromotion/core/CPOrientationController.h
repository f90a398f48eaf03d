#pragma once
// Picks a page's layout once, when the page is created: the landscape canvas on a screen
// wider than high, else the portrait one; the other is destroyed. The game is landscape
// only, so its page scenes carry landscape layouts alone: a missing layout keeps the one
// that is there (with a warning) instead of leaving the page without a canvas.
#include "crosspromotion/core/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
}

namespace Tov::CrossPromotion {

class CPModule;
class CPTweenerInOut;

class CPOrientationController : public engine::Behaviour, public IInitializable {
public:
    engine::Ref<engine::Canvas> landscapeCanvas;
    engine::Ref<CPTweenerInOut> landscapeTweener;
    engine::Ref<engine::Canvas> portraitCanvas;
    engine::Ref<CPTweenerInOut> portraitTweener;

    void Initialize() override;
    // True when the landscape layout was taken.
    bool IsLandscape() const { return landscape; }

protected:
    bool landscape = true;
};

// The parents page adds its panel and background per orientation, hidden until opened.
class CPAboutUsOrientationController : public CPOrientationController {
public:
    engine::Ref<engine::GameObject> landscapeAboutUsPanel, portraitAboutUsPanel;
    engine::Ref<engine::GameObject> landscapeBackground, portraitBackground;

    void Initialize() override;
    void SetActiveAboutUsPanel(bool active);
    engine::GameObject* AboutUsPanel() const;
    engine::GameObject* Background() const;
};

}  // namespace Tov::CrossPromotion
