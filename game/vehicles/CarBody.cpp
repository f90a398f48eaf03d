/*
 * Poses the body in step with the car rather than in an Update of its own: Start subscribes to the
 * car's events, and onUpdate leads to UpdateBody. That step builds the rotation on a separate
 * proxy object and copies the finished result to the body. lastVelocity carries the previous speed
 * between steps, and OnImmediateSpeedSet overwrites it so that a sudden speed change causes no
 * pitch. Start also saves the bus material's look before changing it, and OnDestroy puts it back.
 */
#include "game/vehicles/CarBody.h"

#include <limits>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/flow/SaveGame.h"
#include "game/road/TunnelMarker.h"
#include "game/vehicles/Car.h"

void CarBody::describe(engine::ClassBuilder<CarBody>& b) {
    b.Handler("ShakeFromBump", &CarBody::ShakeFromBump);
}

void CarBody::Start() {
    SetTextureFlip(FlipCubemap);
    // Converted in place because UpdateBody clamps steerRoll in radians; running this twice would
    // shrink the limit again.
    maxZAngle = maxZAngle * kDegToRad;

    ownTransform = transform();
    if (Car* c = car.Get()) {
        c->onImmediateSpeedSet.Add(this, &CarBody::OnImmediateSpeedSet);
        c->onUpdate.Add(this, &CarBody::OnUpdate);
    }
    TunnelMarker::onTunnelEnter.Add(this, &CarBody::OnTunnelEnter);
    TunnelMarker::onTunnelExit.Add(this, &CarBody::OnTunnelExit);
    subscribed_ = true;

    if (isBus && bodyMaterial) {
        origBusTexture = bodyMaterial->mainTexture();
        origBusColor = bodyMaterial->color();
        if (auto painted = SaveGame::GetBusTexture()) {
            bodyMaterial->SetMainTexture(painted);
            bodyMaterial->SetColor(engine::Color::white());
        }
    }

    proxyTransform = engine::GameObject::Create(name() + " body proxy")->transform();
}

void CarBody::OnDestroy() {
    // The material is shared: the painted texture must not stay in it.
    if (isBus && bodyMaterial) {
        bodyMaterial->SetMainTexture(origBusTexture);
        bodyMaterial->SetColor(origBusColor);
    }
    if (subscribed_) {
        TunnelMarker::onTunnelEnter.Remove(this, &CarBody::OnTunnelEnter);
        TunnelMarker::onTunnelExit.Remove(this, &CarBody::OnTunnelExit);
    }
    if (auto* p = proxyTransform.Get())
        engine::Destroy(p->gameObject());
}

void CarBody::SetTextureFlip(bool on) {
    if (windowRenderers.empty())
        return;
    // Writing to the shared material changes the other renderers that use it too, so one window is
    // enough when they share it.
    engine::Renderer* r = windowRenderers.front().Get();
    auto m = r ? r->sharedMaterial() : nullptr;
    if (!m)
        return;
    if (on) {
        m->SetMainTexture(busWindowTextureFliped);
        engine::Debug::Log("fliped");
    } else {
        m->SetMainTexture(busWindowTexture);
        engine::Debug::Log("normal");
    }
}

void CarBody::ShakeFromBump() {
    if (auto* anim = GetComponent<engine::Animation>())
        anim->Play();
}

void CarBody::OnUpdate() {
    UpdateBody(engine::Time::deltaTime());
}

void CarBody::UpdateBody(float dt) {
    engine::Transform* own = ownTransform.Get();
    engine::Transform* p = proxyTransform.Get();
    Car* c = car.Get();
    if (!own || !p || !c)
        return;
    const engine::Vector3 bodyRight = own->right();
    const engine::Vector3 bodyForward = own->forward();

    // Starting again from the parent's rotation keeps the tilts from adding up over frames; both
    // are applied afresh from angle and steerRoll.
    p->SetRotation(own->parent() ? own->parent()->rotation() : engine::Quat::identity());

    velocityDelta = c->velocity - lastVelocity;
    // The delta is per update, not per second. With accel2XAngle at 0.01, going from 5 to 5.5 aims
    // for -0.005 radians; count is SmoothDamp's running rate and must survive between frames.
    angle = engine::Mathf::SmoothDamp(angle, -(velocityDelta * accel2XAngle), count, dampTime,
                                      std::numeric_limits<float>::infinity(), dt);
    angle = engine::Mathf::Clamp(angle, -maxXAngle, maxXAngle);
    p->Rotate(bodyRight, angle * engine::Mathf::Rad2Deg, engine::Space::World);
    lastVelocity = c->velocity;

    // A car that cannot steer has no steering fraction to lean by.
    const float steerFraction = c->steerDegreeSecond != 0.0f ? c->steer / c->steerDegreeSecond : 0.0f;
    // With the default limits full steer aims for 0.314 radians at 0.1 per second, but the clamp
    // below holds the roll at 3 degrees, 0.052 radians, reached after about half a second.
    steerRoll = engine::Mathf::MoveTowards(steerRoll, steerFraction * kRollAtFullSteer, dt * maxZAngleSec);
    steerRoll = engine::Mathf::Clamp(steerRoll, -maxZAngle, maxZAngle);
    p->Rotate(bodyForward, steerRoll * engine::Mathf::Rad2Deg, engine::Space::World);

    own->SetRotation(p->rotation());
}

void CarBody::OnImmediateSpeedSet() {
    if (Car* c = car.Get())
        lastVelocity = c->velocity;
}

void CarBody::OnTunnelEnter(TunnelMarker*) {
    for (auto& r : windowRenderers)
        if (auto* rr = r.Get())
            rr->SetSharedMaterial(windowsTunnelMaterial);
}

void CarBody::OnTunnelExit(TunnelMarker*) {
    for (auto& r : windowRenderers)
        if (auto* rr = r.Get())
            rr->SetSharedMaterial(windowsNormalMaterial);
}
