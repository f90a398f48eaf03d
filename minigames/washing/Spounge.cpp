/*
 * Shows, hides and drags the sponge, and finds the surface under it. Spawn and Dispose bracket its
 * use: they switch the Drag component on and off and animate the scale. In between, each drag with
 * pointer movement casts a ray, moves the detector box to the nearest hit and dispatches that hit.
 * AssertNoBubblesAround tests patches against this same box, so its answer depends on the last ray
 * cast.
 */
#include "minigames/washing/Spounge.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "minigames/washing/Bubbles.h"
#include "toolkit/TweenParams.h"
#include "toolkit/drag/Drag.h"

using engine::Vector3;

void Spounge::describe(engine::ClassBuilder<Spounge>& b) {
    b.Handler("OnDrag", &Spounge::OnDrag);
}

void Spounge::Awake() {
    renderer = GetComponentInChildren<engine::Renderer>(true);
    sound = GetComponentInChildren<engine::AudioSource>(true);
    particles = GetComponentInChildren<engine::ParticleSystem>(true);
    // Hidden until the foam step starts.
    SetShown(false);
    if (auto* d = GetComponent<Drag>())
        d->SetEnabled(false);
}

// Switches the renderer and the colliders rather than the game object, which stays active.
void Spounge::SetShown(bool on) {
    if (renderer)
        renderer->SetEnabled(on);
    for (auto* c : gameObject()->GetComponents<engine::Collider>())
        c->SetEnabled(on);
}

void Spounge::Spawn() {
    SetShown(true);
    if (auto* d = GetComponent<Drag>())
        d->SetEnabled(true);
    if (sound)
        sound->Play();
    if (particles)
        particles->Play();
    TweenParams p;
    p.scale = Vector3(0);
    p.time = 0.2f;
    // The tween starts at scale zero and ends at the sponge's present scale.
    engine::Tween::ScaleFrom(gameObject(), p.ToHash());
}

void Spounge::Dispose() {
    if (auto* d = GetComponent<Drag>()) {
        // A drag in progress is ended while the Drag component is still enabled.
        if (d->dragging)
            d->StopDragging();
        d->SetEnabled(false);
    }
    if (sound)
        sound->Stop();
    TweenParams p;
    p.scale = Vector3(0);
    p.time = 0.5f;
    engine::Tween::ScaleTo(gameObject(), p.ToHash());
}

// Returns null, after logging, when the template cannot be made or carries no Bubbles, so callers
// must check the result.
Bubbles* Spounge::CreateBubbles(const Vector3& position) {
    engine::GameObject* o = engine::Templates::Instantiate(bubblesTemplate);
    Bubbles* b = o ? o->GetComponent<Bubbles>() : nullptr;
    if (!b) {
        engine::Debug::LogError("Spounge: the foam template \"" + bubblesTemplate + "\" gives no Bubbles");
        return nullptr;
    }
    o->transform()->SetPosition(position);
    return b;
}

// Only a patch's centre counts, not its size. With no detector there is nothing to test and the
// spot counts as free.
bool Spounge::AssertNoBubblesAround(const std::vector<engine::Ref<Bubbles>>& patches) const {
    if (!detector)
        return true;
    const engine::Bounds box = detector->bounds();
    for (const auto& p : patches)
        if (p && box.Contains(p->transform()->position()))
            return false;
    return true;
}

void Spounge::OnDrag(const engine::Value&) {
    // A sponge held still casts no ray and reports no touch.
    if (engine::Input::GetAxis("Mouse X") == 0 && engine::Input::GetAxis("Mouse Y") == 0)
        return;
    if (engine::ParticleSystem* ps = GetComponent<engine::ParticleSystem>()) {
        auto live = ps->particles();
        // Live particles of the sponge's own object are shrunk to nothing rather than removed.
        for (auto& p : live) p.size = 0;
        ps->SetParticles(live);
    }
    RaycastSpounge();
}

void Spounge::RaycastSpounge() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    const engine::Ray pointer = camera->ScreenPointToRay(engine::Input::mousePosition());
    // The sponge's own colliders and its contact box are not what it rubs.
    engine::RaycastHit best;
    float nearest = std::numeric_limits<float>::infinity();
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(engine::Ray(transform()->position(), pointer.direction),
                                     engine::kInfiniteRayLength, engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
        engine::Collider* c = h.collider();
        if (!c || c->transform()->IsChildOf(transform()) || c == detector.Get())
            continue;
        // The nearest hit is picked by distance, so the order of the results does not matter.
        if (h.distance < nearest) {
            nearest = h.distance;
            best = h;
        }
    }
    // The box moves before the message goes out, so a receiver calling AssertNoBubblesAround tests
    // the new point.
    if (best.collider() && detector)
        detector->transform()->SetPosition(best.point);
    // A miss is dispatched too, as a hit without a collider; receivers have to check for that.
    DispatchMessage("AssertSurfaceTouched", engine::Value::FromRecord(std::make_shared<engine::RaycastHit>(best)));
}
