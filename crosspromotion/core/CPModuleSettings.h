#pragma once
// The module's orientation facts. The game runs in landscape; a page still picks its
// layout from the screen when it is created.
namespace Tov::CrossPromotion {

enum class CPScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

class CPModuleSettings {
public:
    // Asked afresh each time: the screen is wider than high.
    static bool IsLandscapeModeOn();
    // Kept for the pages' sake; nothing forces it.
    static constexpr CPScreenOrientation OrientationToForce = CPScreenOrientation::LandscapeLeft;
};

}  // namespace Tov::CrossPromotion
