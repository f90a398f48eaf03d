/*
 * Converts face states to names and back through one table. The enumeration's value is the index
 * in both directions, so the table must keep the enumeration's order.
 */
#include "game/scenery/BusState.h"

#include <array>
#include <cctype>

namespace {
const std::array<std::string, kBusStateCount> kNames = {"idle", "happy", "itch", "sad", "thirsty", "show", "move"};

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    // The casts matter because tolower is undefined for negative char values other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

const std::string& BusStateName(BusState state) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const int i = static_cast<int>(state);
    return i >= 0 && i < kBusStateCount ? kNames[static_cast<size_t>(i)] : none;
}

std::optional<BusState> BusStateFromName(const std::string& name) {
    for (int i = 0; i < kBusStateCount; ++i)
        if (SameIgnoringCase(name, kNames[static_cast<size_t>(i)]))
            return static_cast<BusState>(i);
    return std::nullopt;
}
