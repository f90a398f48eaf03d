#pragma once
namespace Tov::CrossPromotion {

class CPHelper {
public:
    // Fewer than two touches are down.
    static bool SingleInputCheck();
};

}  // namespace Tov::CrossPromotion
