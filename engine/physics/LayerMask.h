#pragma once
// Layer numbers by name and masks of layers (the names live in engine/core/Layers.h).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }

    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);        // empty when unnamed
    // Unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);

    // The project's own layers after the built-in ones: "DrivingTouchables" 8,
    // "insideitems" 9, "zebra" 10, "EnginePart" 11. Names them where the slot is
    // still unnamed; lookups here, RegisterPhysicsClasses and each new physics world do it.
    static void NameProjectLayers();
};

}  // namespace engine
