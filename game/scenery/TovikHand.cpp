/*
 * An item given to Show is parented to the anchor and the hand's clip plays until the OnHandIn
 * event freezes it; Take then detaches the item and lets the clip continue. holdingItem carries
 * the item between these calls, and isAnimating is set by both movements and cleared by OnHandIn.
 * Show may come before Start: the request is then stored and carried out once the child objects
 * have been looked up.
 */
#include "game/scenery/TovikHand.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "toolkit/AnimationHelper.h"

void TovikHand::describe(engine::ClassBuilder<TovikHand>& b) {
    b.Handler("OnHandIn", &TovikHand::OnHandIn);
}

namespace {
engine::AudioSource* ChildSound(engine::Transform* root, const char* name) {
    engine::Transform* child = root->Find(name);
    return child ? child->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}
}  // namespace

engine::Animation* TovikHand::Player() const {
    return gameObject()->GetComponentInChildren<engine::Animation>(true);
}

void TovikHand::Start() {
    anchor = transform()->Find("Sprite/anchor");
    if (!anchor)
        engine::Debug::LogError("TovikHand on " + gameObject()->name() + ": no child \"Sprite/anchor\"");
    handInSound = ChildSound(transform(), "HandInSound");
    pickUpToolFromHand = ChildSound(transform(), "PickUpToolFromHand");
    renderer = gameObject()->GetComponentInChildren<engine::Renderer>(true);
    SetVisible(false);
    initialized = true;
    // Runs after SetVisible(false), so a hand asked for before the start still ends up visible.
    if (holdingItem)
        ShowHeldItem();
}

void TovikHand::Show(engine::GameObject* go) { Show(go, engine::Vector3(0)); }

void TovikHand::Show(engine::GameObject* go, const engine::Vector3& itemOffset) {
    offset = itemOffset;
    holdingItem = go;
    if (!initialized)
        return;  // carried out at the start
    ShowHeldItem();
}

void TovikHand::ShowHeldItem() {
    SetVisible(true);
    if (engine::GameObject* item = holdingItem.Get()) {
        if (anchor) {
            // The true flag keeps the world pose, but the next line overwrites the position; only
            // rotation and scale carry over from before.
            item->transform()->SetParent(anchor.Get(), true);
            item->transform()->SetLocalPosition(offset);
        }
    }
    PlayHandInSound();
    isAnimating = true;
    if (engine::Animation* player = Player())
        player->Play();
}

void TovikHand::OnHandIn() {
    isAnimating = false;
    // Speed 0 holds the current frame, from which Take resumes by setting the speed back to 1.
    if (engine::Animation* player = Player())
        AnimationHelper::SetPlaySpeed(player, 0.0f);
}

engine::GameObject* TovikHand::Take() {
    engine::GameObject* item = holdingItem.Get();
    // An item that has been put under another parent in the meantime keeps that parent.
    if (item && anchor && item->transform()->parent() == anchor.Get())
        item->transform()->SetParent(nullptr, true);
    holdingItem = nullptr;
    PlayPickUpToolSound();
    isAnimating = true;
    if (engine::Animation* player = Player())
        AnimationHelper::SetPlaySpeed(player, 1.0f);
    return item;
}

void TovikHand::SetVisible(bool on) {
    if (renderer)
        renderer->SetEnabled(on);
}

void TovikHand::PlayHandInSound() {
    if (handInSound)
        handInSound->Play();
}

void TovikHand::PlayPickUpToolSound() {
    if (pickUpToolFromHand)
        pickUpToolFromHand->Play();
}
