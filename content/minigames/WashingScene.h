#pragma once
// The washing scene "minigame4washing": the bus drives past four stations (junk into the
// bin, soap with the sponge, rinse with the jets, spin the brushes) and goes back to the
// road clean. Also the junk and foam templates the steps create.
namespace content {

class WashingScene {
public:
    static constexpr const char* kName = "minigame4washing";
    static constexpr const char* kFoamTemplate = "WashingFoamPatch";

    // Registers the templates and the scene (replacing the stand-in of the same name).
    static void AddToBuild();
    static void Build();
    static void RegisterTemplates();
};

}  // namespace content
