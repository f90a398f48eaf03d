/*
 * Dresses the refuelling bus in the saved texture, drives it to a position and passes its arrival
 * on to listeners. MoveTo starts a tween that calls OnPositionReached by name, which sends the
 * message out; the mood calls go to the face found in Awake.
 */
#include "minigames/refuelling/EmptyBus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/flow/SaveGame.h"
#include "game/scenery/BusFace.h"
#include "toolkit/TweenParams.h"

void EmptyBus::describe(engine::ClassBuilder<EmptyBus>& b) {
    b.Handler("OnPositionReached", &EmptyBus::OnPositionReached);
}

void EmptyBus::Awake() {
    engine::Transform* outside = transform()->Find("3D_bus_outside");
    // The body may sit directly under the bus or inside 3D_ani_bus; without a saved texture its
    // material stays as it is.
    if (!outside)
        outside = transform()->Find("3D_ani_bus/3D_bus_outside");
    if (auto texture = SaveGame::GetBusTexture(); texture && outside)
        if (auto* r = outside->gameObject()->GetComponent<engine::Renderer>())
            if (auto m = r->material())
                m->SetMainTexture(texture);
    face = GetComponentInChildren<BusFace>(true);
}

void EmptyBus::MoveTo(const engine::Vector3& position) {
    TweenParams p;
    p.position = position;
    p.time = kMoveTime;
    p.easeType = engine::EaseType::easeOutCubic;
    // Must match the name registered in describe, or the arrival is not passed on.
    p.onComplete = "OnPositionReached";
    p.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), p.ToHash());
}

void EmptyBus::OnPositionReached() {
    DispatchMessage("OnPositionReached");
}

void EmptyBus::TurnHappy() {
    if (BusFace* f = face.Get())
        f->TurnLoopHappy();
}

void EmptyBus::TurnSad() {
    if (BusFace* f = face.Get())
        f->StartAnimation(BusState::sad);
}
