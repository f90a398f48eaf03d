#pragma once
// Layer names (0..31). The engine's built-in names are set by each new world;
// the game names its own layers at start-up.
#include <string>

namespace engine {

class Layers {
public:
    static int NameToLayer(const std::string& name);  // -1 for an unknown name
    static std::string LayerToName(int layer);        // "" for an unnamed layer
    static void SetName(int layer, const std::string& name);
    static void Reset();
};

}  // namespace engine
