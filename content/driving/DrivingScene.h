#pragma once
// The driving scene "newdriving3", assembled from the builders of its parts in the
// order a scene file would hold them: the controller, the bus with its cameras and
// cockpit, the on-screen controls, the road and its buildings.

namespace content {

class DrivingScene {
public:
    static constexpr const char* kName = "newdriving3";
    // The bus's object name: the store id of its pose.
    static constexpr const char* kBusName = "Bus";

    static void Build();
};

}  // namespace content
