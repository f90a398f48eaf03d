#pragma once
// The refuelling scene "minigame5gas filling": the bus drives up to a petrol pump, the
// hose plugs in, and the child holds a blinking fuel button until the gauge is full.
namespace content {

class GasScene {
public:
    static constexpr const char* kName = "minigame5gas filling";

    static void AddToBuild();
    static void Build();
};

}  // namespace content
