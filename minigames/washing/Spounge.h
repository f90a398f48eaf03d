#pragma once
// The washing sponge: dragged over the bus, it reports where it touches the bus
// ("AssertSurfaceTouched" with the ray-cast hit) so that foam can be made there.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
class BoxCollider;
class GameObject;
class ParticleSystem;
class Renderer;
}  // namespace engine
class Bubbles;

class Spounge : public DispatchingBehaviour {
public:
    std::string bubblesTemplate;  // template name of a foam patch
    engine::Ref<engine::BoxCollider> detector;
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::ParticleSystem> particles;

    void Spawn();
    void Dispose();
    Bubbles* CreateBubbles(const engine::Vector3& position);
    bool AssertNoBubblesAround(const std::vector<engine::Ref<Bubbles>>& patches) const;
    void RaycastSpounge();
    void OnDrag(const engine::Value& drag);

    void Awake() override;

    static void describe(engine::ClassBuilder<Spounge>& b);

private:
    void SetShown(bool on);
};
