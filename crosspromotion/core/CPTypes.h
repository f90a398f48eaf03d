#pragma once
// The module's small enumerations and constants.
namespace Tov::CrossPromotion {

// The value names are the page scenes' names.
enum class CPModuleType { CPNews = 0, CPPromo = 1, CPAboutUs = 2, CPSettings = 3, CPMain = 4 };
enum class CPOverlayMode { FullCrossPromotion = 0, SettingPageOnly = 1 };
enum class CrossPromotionStatus { Hide = 1, Show = 2 };
enum class AnimationType { NONE = 0, IN = 1, OUT = 2 };

const char* CPModuleTypeName(CPModuleType type);

struct CPModuleVersion {
    static constexpr const char* moduleVersion = "1.5.7_15";
    static constexpr const char* apiVersion = "1";
};

struct CPModulesBackEndNames {
    static constexpr const char* NewsModule = "newsModule";
    static constexpr const char* PromotionModule = "promotionModule";
};

// The overlay mode of the runtime configuration's cross-promotion record.
bool IsSettingPageOnly();

}  // namespace Tov::CrossPromotion
