#pragma once
// The menu "SplashScreen": a street with houses and trees, the bus that drives in and
// brakes (with its face), the main character and the cheering animals at the stop, and an
// overlay with the logo and the play button that pop up once the bus is there.
namespace engine {
class GameObject;
}

namespace content {

class MenuScene {
public:
    static constexpr float kBusStartX = -34.0f;
    static constexpr float kBusTargetX = -5.0f;

    static void Build();
};

}  // namespace content
