#pragma once
// The driving scene's AI car in simple coloured geometry: its rigid body, collider,
// motion model, whiskers, engine sound and two looks (a car and a jeep).
#include <string>

namespace engine {
class GameObject;
}
class AIVehicle;
class Car;

namespace content {

struct AICarParts {
    engine::GameObject* root = nullptr;
    AIVehicle* vehicle = nullptr;
    Car* car = nullptr;
};

inline constexpr const char* kAICarName = "AICar";

AICarParts BuildAICar(const std::string& name = kAICarName);

}  // namespace content
