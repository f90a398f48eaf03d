/*
 * Drives the tear-off as a short sequence. Messages from the tearing area hold the poster in the
 * tear clip's first frame and then start the tear; TearPaper() plays the clip and schedules
 * NotifyAnimationCompletion() for its end. Listeners hear OnStartTearPaper first and
 * OnTearingPaper last, which is when the controller resets the canvas.
 */
#include "minigames/buspainting/PosterAnimationHandler.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "minigames/buspainting/PosterTearingArea.h"
#include "toolkit/AnimationHelper.h"

void PosterAnimationHandler::describe(engine::ClassBuilder<PosterAnimationHandler>& b) {
    b.Handler("OnHoldPaper", &PosterAnimationHandler::OnHoldPaper);
    b.Handler("OnReleasePaper", &PosterAnimationHandler::OnReleasePaper);
    b.Handler("TearPaper", &PosterAnimationHandler::TearPaper);
    b.Handler("NotifyAnimationCompletion", &PosterAnimationHandler::NotifyAnimationCompletion);
}

void PosterAnimationHandler::Awake() {
    area = GetComponentInChildren<PosterTearingArea>(true);
    if (PosterTearingArea* a = area.Get())
        a->AddEventListener(gameObject());
    if (engine::Transform* s = transform()->Find("SoundPaper"))
        paperSound = s->gameObject()->GetComponent<engine::AudioSource>();
}

void PosterAnimationHandler::ActivateTearingPaper() {
    if (PosterTearingArea* a = area.Get())
        if (auto* c = a->GetComponent<engine::Collider>())
            c->SetEnabled(true);
}

// Switches off only the collider, so a tear that has already started still runs to its end.
void PosterAnimationHandler::DeactivateTearingPaper() {
    if (PosterTearingArea* a = area.Get())
        if (auto* c = a->GetComponent<engine::Collider>())
            c->SetEnabled(false);
}

void PosterAnimationHandler::OnHoldPaper() {
    tearing = true;
    if (auto* anim = GetComponent<engine::Animation>()) {
        // Making "tear" the current clip matters beyond the pose: TearPaper() plays whatever clip
        // is current.
        if (auto clip = anim->GetClip("tear"))
            anim->SetClip(clip);
        AnimationHelper::SetToPercentage(anim, 0.0f);
    }
}

void PosterAnimationHandler::OnReleasePaper() {
    if (reseting)
        return;
    tearing = false;
    if (auto* anim = GetComponent<engine::Animation>())
        anim->Play("tear_idle");
}

void PosterAnimationHandler::TearPaper() {
    // Blocks a second tear until NotifyAnimationCompletion() clears the flag.
    if (teared)
        return;
    DispatchMessage("OnStartTearPaper");
    teared = true;
    if (engine::AudioSource* s = paperSound.Get())
        s->Play();
    // Without a clip the length stays 0 and completion is still invoked, so the canvas reset is
    // requested either way; a clip of 1.5 s delays it by 1.5 s.
    float length = 0.0f;
    if (auto* anim = GetComponent<engine::Animation>(); anim && anim->clip()) {
        anim->Play(anim->clip()->name());
        length = anim->clip()->length();
    }
    Invoke("NotifyAnimationCompletion", length);
    reseting = true;
}

void PosterAnimationHandler::NotifyAnimationCompletion() {
    tearing = false;
    teared = false;
    // The idle animation comes back before the message, because the controller answers by moving
    // the poster and sliding it in.
    if (auto* anim = GetComponent<engine::Animation>())
        anim->Play("tear_idle");
    DispatchMessage("OnTearingPaper");
}
