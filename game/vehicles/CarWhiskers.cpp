/*
 * Start measures the ray lengths from marker points placed in the scene, and GetEvadingDirection
 * later casts from the centre towards those points' current positions. The side rays are tested
 * first and decide the result alone if either hits; the front ray is cast when both are clear.
 */
#include "game/vehicles/CarWhiskers.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

using engine::Vector3;

void CarWhiskers::Start() {
    Init();
}

void CarWhiskers::Init() {
    for (auto* node : {frontWhiskerPoint.Get(), leftWhiskerPoint.Get(), rightWhiskerPoint.Get(),
                       whiskerCenterPoint.Get()}) {
        if (!node)
            continue;
        for (auto* r : node->gameObject()->GetComponents<engine::Renderer>()) r->SetEnabled(false);
    }
    ownTransform = transform();
    auto* c = whiskerCenterPoint.Get();
    auto* f = frontWhiskerPoint.Get();
    auto* r = rightWhiskerPoint.Get();
    frontWhiskerDistance = c && f ? engine::Vec3::Distance(c->position(), f->position()) : 0.0f;
    // Measured to the right point but used for the left ray as well, so the two points should sit
    // equally far from the centre.
    sideWhiskerDistance = c && r ? engine::Vec3::Distance(c->position(), r->position()) : 0.0f;
}

Vector3 CarWhiskers::GetCenterWhiskerPosition() const {
    auto* c = whiskerCenterPoint.Get();
    return c ? c->position() : transform()->position();
}

CarWhiskers::EvadeDirection CarWhiskers::GetEvadingDirection(Vector3& normal, Vector3& point) const {
    // Cleared first, so None and Both leave zero vectors; with two obstacles there is no single
    // normal to report.
    normal = engine::Vec3::zero;
    point = engine::Vec3::zero;
    auto* c = whiskerCenterPoint.Get();
    auto* l = leftWhiskerPoint.Get();
    auto* r = rightWhiskerPoint.Get();
    auto* f = frontWhiskerPoint.Get();
    if (!on || !c || !l || !r || !f)
        return EvadeDirection::None;

    const Vector3 centre = c->position();
    // Triggers are volumes to drive into, not obstacles.
    const auto triggers = engine::QueryTriggerInteraction::Ignore;
    engine::RaycastHit leftHit, rightHit;
    const bool hl = engine::Physics::Raycast(centre, l->position() - centre, leftHit, sideWhiskerDistance,
                                             engine::Physics::DefaultRaycastLayers, triggers);
    const bool hr = engine::Physics::Raycast(centre, r->position() - centre, rightHit, sideWhiskerDistance,
                                             engine::Physics::DefaultRaycastLayers, triggers);
    if (hl && hr)
        return EvadeDirection::Both;
    if (hl) {
        normal = leftHit.normal;
        point = leftHit.point;
        return EvadeDirection::RightUrgent;
    }
    if (hr) {
        normal = rightHit.normal;
        point = rightHit.point;
        return EvadeDirection::LeftUrgent;
    }

    engine::RaycastHit frontHit;
    // A surface whose normal is within 45 degrees of up counts as ground: a 30 degree ramp is
    // ignored, an upright wall is not.
    if (engine::Physics::Raycast(centre, f->position() - centre, frontHit, frontWhiskerDistance,
                                 engine::Physics::DefaultRaycastLayers, triggers) &&
        engine::Vec3::Angle(frontHit.normal, engine::Vec3::up) > 45.0f) {
        normal = frontHit.normal;
        point = frontHit.point;
        // The sign picks the side the obstacle faces. For forward (0, 0, 1) and normal (-0.6, 0,
        // -0.8) y is 0.6, giving Left; a head-on wall gives 0 and so Right.
        const Vector3 cr = engine::Vec3::Cross(
            frontHit.normal, ownTransform.Get() ? ownTransform->forward() : transform()->forward());
        return cr.y > 0.0f ? EvadeDirection::Left : EvadeDirection::Right;
    }
    return EvadeDirection::None;
}
