/*
 * Maps layer numbers 0 to 31 to names and back through one process-wide table of 32 strings, which
 * starts with the built-in names and uses an empty string for an unnamed layer.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        // Reset writes the same list again, so a change here belongs there too.
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // An empty name would otherwise match the first unnamed layer, 3 in the built-in table.
    if (name.empty())
        return -1;
    auto& n = Names();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (n[i] == name)
            return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31)
        return {};
    return Names()[layer];
}

void Layers::SetName(int layer, const std::string& name) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("Layers: layer " + std::to_string(layer) + " is out of range [0...31]");
        return;
    }
    Names()[layer] = name;
}

void Layers::Reset() {
    auto& n = Names();
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

}  // namespace engine
