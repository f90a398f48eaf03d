/*
 * Turns layer names into numbers and bit masks. Each lookup first runs NameProjectLayers(), which
 * fills free slots of the shared Layers table from kProjectLayers.
 */
#include "engine/physics/LayerMask.h"

#include <utility>

#include "engine/core/Layers.h"

namespace engine {

namespace {
constexpr std::pair<int, const char*> kProjectLayers[] = {
    {8, "DrivingTouchables"},
    {9, "insideitems"},
    {10, "zebra"},
    {11, "EnginePart"},
};
}  // namespace

// Lookups name the project's layers first, so that they work before any world has
// used physics.
int LayerMask::NameToLayer(const std::string& name) {
    NameProjectLayers();
    return Layers::NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    NameProjectLayers();
    return Layers::LayerToName(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    NameProjectLayers();
    uint32_t mask = 0;
    // Each known name sets the bit of its layer: with "zebra" on 10 and "EnginePart" on 11 the
    // mask is 1024 + 2048 = 3072. Shifting an unsigned 1 keeps layer 31 well defined.
    for (std::string_view name : names)
        if (int layer = Layers::NameToLayer(std::string(name)); layer >= 0)
            mask |= 1u << layer;
    return static_cast<int>(mask);
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    NameProjectLayers();
    uint32_t mask = 0;
    for (const std::string& name : names)
        if (int layer = Layers::NameToLayer(name); layer >= 0)
            mask |= 1u << layer;
    return static_cast<int>(mask);
}

void LayerMask::NameProjectLayers() {
    // The slot must be free and the name unused elsewhere, so earlier names are kept and repeated
    // calls change nothing.
    for (const auto& [layer, name] : kProjectLayers)
        if (Layers::LayerToName(layer).empty() && Layers::NameToLayer(name) < 0)
            Layers::SetName(layer, name);
}

}  // namespace engine
