/*
 * Defines the three tiers and turns a tier into text.
 */
#pragma once
// The backend tier, saved as its integer.
#include <string>

namespace Tov::Base::TestMode {

// Saved records hold these numbers, so renumbering would change what an existing record means.
enum class TovBaseTestModeTierType { Production = 0, Preview = 1, Staging = 2 };

inline std::string TovBaseTestModeTierTypeName(TovBaseTestModeTierType tier) {
    switch (tier) {
        case TovBaseTestModeTierType::Production:
            return "Production";
        case TovBaseTestModeTierType::Preview:
            return "Preview";
        case TovBaseTestModeTierType::Staging:
            return "Staging";
    }
    // Reached for values outside the enumeration: 3 gives "3".
    return std::to_string(static_cast<int>(tier));
}

}  // namespace Tov::Base::TestMode
