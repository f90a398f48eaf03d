#pragma once
// Reads one top-level value of the backend answer. The answer comes from outside: its
// nesting depth is bounded (the fetcher bounds its size).
#include <stdexcept>
#include <string>

namespace Tov::Base::ModulesDataServicers {

class TovModulesDataPerser {
public:
    static constexpr int MaxNestingDepth = 64;

    struct ParseError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The value under `servicesKeysData` as compact JSON text, or "" when the key is absent.
    // Throws ParseError when `data` is not a JSON object or nests too deep.
    std::string GetModuleData(const std::string& data, const std::string& servicesKeysData) const;
};

}  // namespace Tov::Base::ModulesDataServicers
