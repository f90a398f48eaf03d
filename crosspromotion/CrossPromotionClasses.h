#pragma once
namespace Tov::CrossPromotion {

// The module's component classes, its loading overlay template and its framework proxy.
void RegisterCrossPromotionClasses();

}  // namespace Tov::CrossPromotion
