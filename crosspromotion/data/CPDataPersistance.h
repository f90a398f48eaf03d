#pragma once
// The last backend text, kept in the device preferences for the next start.
#include <cstddef>
#include <string>

namespace Tov::CrossPromotion {

class CPDataPersistance {
public:
    static constexpr const char* CPDataCacheKey = "CPDataCache";
    // Larger texts are refused: the preferences file is rewritten whole on every save.
    static constexpr std::size_t MaxStoredSize = 512 * 1024;

    static std::string ReadCPDataFromCache();
    // False, with an error line and the earlier text kept, when the text is too large or
    // the preferences could not be saved.
    static bool WriteCPDataFromBackend(const std::string& text);
    static void KillThemAll();
};

}  // namespace Tov::CrossPromotion
