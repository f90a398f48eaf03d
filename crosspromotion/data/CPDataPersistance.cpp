/*
 * Keeps one backend text under a single preferences key. A write replaces the text and saves at
 * once, and a failed save puts the earlier value back.
 */
#include "crosspromotion/data/CPDataPersistance.h"

#include "engine/io/PlayerPrefs.h"
#include "framework/core/TovLogger.h"

namespace Tov::CrossPromotion {

namespace {
constexpr const char* kTag = "CPDataPersistance";
}

std::string CPDataPersistance::ReadCPDataFromCache() {
    return engine::PlayerPrefs::GetString(CPDataCacheKey, "");
}

bool CPDataPersistance::WriteCPDataFromBackend(const std::string& text) {
    if (text.size() > MaxStoredSize) {
        TovLogger::LogError(kTag, "Data of " + std::to_string(text.size()) + " bytes is larger than " +
                                      std::to_string(MaxStoredSize) + " bytes; not stored");
        return false;
    }
    // A missing key and a stored empty text both read as "", so HasKey is needed to know which of
    // the two to restore.
    const bool had = engine::PlayerPrefs::HasKey(CPDataCacheKey);
    const std::string previous = ReadCPDataFromCache();
    engine::PlayerPrefs::SetString(CPDataCacheKey, text);
    if (!engine::PlayerPrefs::Save()) {
        TovLogger::LogError(kTag, "Could not save the preferences; data not stored");
        // Without this undo, a later save of the preferences could write out a text that was
        // reported as not stored.
        if (had)
            engine::PlayerPrefs::SetString(CPDataCacheKey, previous);
        else
            engine::PlayerPrefs::DeleteKey(CPDataCacheKey);
        return false;
    }
    return true;
}

void CPDataPersistance::KillThemAll() {
    engine::PlayerPrefs::DeleteKey(CPDataCacheKey);
    engine::PlayerPrefs::Save();
}

}  // namespace Tov::CrossPromotion
