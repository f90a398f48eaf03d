#pragma once
// A vehicle's visible body (a child of the car): pitches with speed changes, rolls with
// steering, shakes on bumps, swaps the window material in tunnels, and on the bus shows
// the painted texture kept in SaveGame.
#include <memory>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Material;
class Renderer;
class Texture2D;
}  // namespace engine
class Car;
class TunnelMarker;

class CarBody : public engine::Behaviour {
public:
    static constexpr float kDegToRad = 0.017453292f;
    static constexpr float kRollAtFullSteer = 0.31415927f;

    engine::Ref<engine::Transform> ownTransform;
    float lastVelocity = 0.0f;
    float velocityDelta = 0.0f;
    float angle = 0.0f;  // radians
    engine::Ref<Car> car;
    float steerRoll = 0.0f;  // radians
    float accel2XAngle = 0.01f;
    float maxXAngle = 3.0f;
    float maxZAngleSec = 0.1f;
    float maxZAngle = 3.0f;  // degrees in the scene, radians after start
    bool FlipCubemap = false;
    // Cube maps are not modelled by the engine; the reflections are plain textures.
    std::shared_ptr<engine::Texture2D> busWindowTexture;
    std::shared_ptr<engine::Texture2D> busWindowTextureFliped;
    std::shared_ptr<engine::Material> windowsNormalMaterial;
    std::shared_ptr<engine::Material> windowsTunnelMaterial;
    std::vector<engine::Ref<engine::Renderer>> windowRenderers;
    std::shared_ptr<engine::Material> bodyMaterial;
    std::shared_ptr<engine::Texture2D> origBusTexture;
    // The body colour while the painted texture is worn (it shows untinted).
    engine::Color origBusColor = engine::Color::white();
    bool isBus = false;
    engine::Ref<engine::Transform> proxyTransform;
    float count = 0.0f;
    float dampTime = 0.4f;

    void ShakeFromBump();
    void SetTextureFlip(bool on);
    void OnUpdate();
    void OnImmediateSpeedSet();
    void OnTunnelEnter(TunnelMarker* marker);
    void OnTunnelExit(TunnelMarker* marker);

    // The body step with an explicit frame time.
    void UpdateBody(float dt);

    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<CarBody>& b);

private:
    bool subscribed_ = false;
};
