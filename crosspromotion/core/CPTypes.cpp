/*
 * Maps page types to the scene names CPManager loads and reads the overlay mode that decides which
 * pages it requests.
 */
#include "crosspromotion/core/CPTypes.h"

#include "framework/core/TovBase.h"

namespace Tov::CrossPromotion {

const char* CPModuleTypeName(CPModuleType type) {
    switch (type) {
    case CPModuleType::CPNews: return "CPNews";
    case CPModuleType::CPPromo: return "CPPromo";
    case CPModuleType::CPAboutUs: return "CPAboutUs";
    case CPModuleType::CPSettings: return "CPSettings";
    case CPModuleType::CPMain: return "CPMain";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "";
}

bool IsSettingPageOnly() {
    return Base::TovBase::Instance()->RuntimeCoreData().crossPromotionInformationData.overlayMode ==
           static_cast<int>(CPOverlayMode::SettingPageOnly);
}

}  // namespace Tov::CrossPromotion
