/*
 * Parses the whole answer on each call and turns one top-level value back into text, reporting the
 * JSON library's parse errors as ParseError.
 */
#include "framework/fetch/TovModulesDataPerser.h"

#include <nlohmann/json.hpp>

namespace Tov::Base::ModulesDataServicers {

std::string TovModulesDataPerser::GetModuleData(const std::string& data,
                                                const std::string& servicesKeysData) const {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(data, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // Throwing stops the parse midway, before a deeper tree is built.
            if (depth > MaxNestingDepth)
                throw ParseError("the answer nests deeper than " + std::to_string(MaxNestingDepth) +
                                 " levels");
            return true;
        });
    } catch (const nlohmann::json::exception& e) {
        throw ParseError(e.what());
    }
    if (!root.is_object())
        throw ParseError("the answer is not a JSON object");
    auto found = root.find(servicesKeysData);
    if (found == root.end())
        return "";
    // A key holding null gives "null", not "", and a string value keeps its quotes. Invalid UTF-8
    // is replaced instead of making dump throw.
    return found->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Tov::Base::ModulesDataServicers
