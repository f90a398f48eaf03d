/*
 * Keeps one process-wide table behind data(), which the public methods all go through. Entries
 * last until Clear or an engine reset.
 */
#include "framework/deploy/TovBaseRuntimeDataConverter.h"

#include "engine/core/World.h"

namespace Tov::Base {

std::map<std::string, std::string>& TovBaseRuntimeDataConverter::data() {
    static std::map<std::string, std::string> table;
    static bool registered = false;
    // The first access registers the reset hook, once, so repeated calls do not pile up hooks.
    if (!registered) {
        registered = true;
        engine::ResetRegistry::Add([] { table.clear(); });
    }
    return table;
}

void TovBaseRuntimeDataConverter::AddRuntimeDataToDictionary(const std::string& key,
                                                             const std::string& value) {
    data()[key] = value;
}

const std::map<std::string, std::string>& TovBaseRuntimeDataConverter::Dictionary() {
    return data();
}

void TovBaseRuntimeDataConverter::Clear() {
    data().clear();
}

}  // namespace Tov::Base
