#pragma once
// Small builders the minigame scenes share: named nodes, coloured parts, sounds from the
// packaged placeholders, particle puffs, cameras and a simple bus body with its face.
#include <string>

#include "content/scenes/SceneParts.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace content::minigames {

using content::Node;
engine::GameObject* Box(const std::string& name, const engine::Color& color, engine::Transform* parent,
                        const engine::Vector3& localPosition, const engine::Vector3& size);
engine::GameObject* Cylinder(const std::string& name, const engine::Color& color, engine::Transform* parent,
                             const engine::Vector3& localPosition, const engine::Vector3& size);
engine::GameObject* Ball(const std::string& name, const engine::Color& color, engine::Transform* parent,
                         const engine::Vector3& localPosition, const engine::Vector3& size);
// A box collider the size of the object's unit mesh (or `size` around `center`).
engine::BoxCollider* AddBoxCollider(engine::GameObject* o, bool trigger = false);
engine::BoxCollider* AddBoxCollider(engine::GameObject* o, const engine::Vector3& center,
                                    const engine::Vector3& size, bool trigger);
// A sound from resources/sounds (no auto play); "noise" makes a soft hiss in code.
engine::AudioSource* Sound(engine::GameObject* o, const std::string& clip, bool loop = false,
                           bool volumeControl = false);
engine::AudioSource* SoundChild(const std::string& name, engine::Transform* parent, const std::string& clip,
                                bool loop = false);
// A puff emitter that only emits when told (no rate, no auto play) unless `rate` > 0.
engine::ParticleSystem* Particles(engine::GameObject* o, const engine::Color& color, float rate = 0,
                                  bool playOnAwake = false, float size = 0.3f, float speed = 1.5f);
// Bursting confetti in bright colours under "FX/<name>" of parent.
void Confetti(engine::Transform* parent, const engine::Vector3& localPosition, const char* childName);
// A perspective camera tagged "MainCamera" looking at the point.
engine::Camera* SceneCamera(const std::string& name, engine::Transform* parent, const engine::Vector3& position,
                            const engine::Vector3& lookAt, const engine::Color& background, bool enabled);
// A ground box with a solid collider whose top is at y = 0.
engine::GameObject* Ground(const std::string& name, const engine::Color& color, engine::Transform* parent,
                           const engine::Vector3& centre, const engine::Vector3& size);

struct SimpleBus {
    engine::GameObject* root = nullptr;
    engine::GameObject* outside = nullptr;  // the body: "3D_ani_bus/3D_bus_outside"
};
// A bus in coloured boxes along its +Z with the face at the front: the body (with the
// dirt stand-in), windows, wheels and the face. Length 8, width 2.5, roof at 2.8.
SimpleBus BuildSimpleBus(const std::string& name, engine::Transform* parent, const engine::Vector3& position,
                         float yawDegrees, float dirt);

}  // namespace content::minigames
