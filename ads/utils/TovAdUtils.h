#pragma once
// Device class and orientation for choosing SuperAwesome placements.
namespace Tov::Advertisement::Utils {

class TovAdUtils {
public:
    static constexpr float MinTabletScreenSize = 6.5f;
    static bool IsGameInLandscape();
    static bool IsTablet();
    static float DeviceDiagonalSizeInInches();
};

}  // namespace Tov::Advertisement::Utils
