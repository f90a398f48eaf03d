/*
 * Takes the bandage from the hand to the hole: the first drag frees it from the hand, meeting the
 * hole's collider sends OnHoverHole, and the controller answers with CoverHole. From there a
 * tween, the paste clip and a timed call follow one another until OnNextStep is raised.
 */
#include "minigames/tyre/Bandage.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "minigames/tyre/Minigame2Game.h"
#include "toolkit/TweenParams.h"
#include "toolkit/drag/Drag.h"

void Bandage::describe(engine::ClassBuilder<Bandage>& b) {
    b.Handler("OnDragStart", &Bandage::OnDragStart)
        .Handler("SnapToAnchorComplete", &Bandage::SnapToAnchorComplete)
        .Handler("CoverAnimationComplete", &Bandage::CoverAnimationComplete);
}

void Bandage::Awake() {
    // Must be read before StartBandageStep moves the bandage to the hand, as CoverHole glides back
    // to this point.
    anchor = transform()->position();
    parent = transform()->parent();
}

void Bandage::Start() {
    if (auto* game = GetComponentInParent<Minigame2Game>())
        animation = game->SceneAnimation();
    else if (auto* game2 = engine::FindObjectOfType<Minigame2Game>())
        animation = game2->SceneAnimation();
    particlesystem = GetComponentInChildren<engine::ParticleSystem>(true);
    drag = GetComponent<Drag>();
}

void Bandage::OnDragStart(const engine::Value&) {
    // Later drags must not reparent again or send BandageTaken twice.
    if (initialized)
        return;
    initialized = true;
    transform()->SetParent(parent.Get(), true);
    DispatchMessage("BandageTaken");
}

void Bandage::OnTriggerEnter(engine::Collider* other) {
    if (!other || covering || other->gameObject()->name() != kHole)
        return;
    // With its collider off the hole cannot trigger a second time.
    other->SetEnabled(false);
    DispatchMessage("OnHoverHole");
}

void Bandage::CoverHole() {
    covering = true;
    if (Drag* d = drag.Get()) {
        // Dragging ends before the tween starts, or both would move the bandage.
        d->StopDragging();
        d->SetEnabled(false);
    }
    TweenParams p;
    p.position = anchor;
    p.time = 0.5f;
    p.onComplete = "SnapToAnchorComplete";
    p.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), p.ToHash());
}

void Bandage::SnapToAnchorComplete() {
    float length = 0;
    if (engine::Animation* a = animation.Get()) {
        a->Play("paste_bandage");
        if (auto* s = a->GetState("paste_bandage"))
            length = s->length();
    }
    // Without the animation or its clip the delay is 0, so the step still completes.
    Invoke("CoverAnimationComplete", length);
}

void Bandage::CoverAnimationComplete() {
    PlayCoverFeedback();
    OnNextStep.Raise();
}

void Bandage::PlayCoverFeedback() {
    if (particlesystem)
        particlesystem->Emit(kCoverParticles);
}
