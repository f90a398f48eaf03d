/*
 * Runs a room cover through one animation in two halves. ShowCover plays it from the start,
 * OnCoverShown freezes it by setting its speed to zero, HideCover lets it run on, and
 * OnCoverHidden rewinds it. The handlers are registered by name in describe, and the two OnCover
 * ones pass this object to the listeners.
 */
#include "game/tools/FindKeyRoomCover.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/sprite2d/Sprite.h"
#include "game/tools/FindKeyLightCircle.h"
#include "toolkit/AnimationHelper.h"

void FindKeyRoomCover::describe(engine::ClassBuilder<FindKeyRoomCover>& b) {
    b.Handler("ShowCover", &FindKeyRoomCover::ShowCover);
    b.Handler("HideCover", &FindKeyRoomCover::HideCover);
    b.Handler("OnCoverShown", &FindKeyRoomCover::OnCoverShown);
    b.Handler("OnCoverHidden", &FindKeyRoomCover::OnCoverHidden);
}

void FindKeyRoomCover::Start() {
    lightCircle = gameObject()->GetComponentInChildren<FindKeyLightCircle>(true);
    roomCoverSprite = transform()->Find("CoverSprite");
    _whiteBoard = gameObject()->GetComponentInChildren<engine::Sprite>(true);
    if (auto* anim = gameObject()->GetComponent<engine::Animation>())
        AnimationHelper::SetToPercentage(anim, 0.0f);
}

void FindKeyRoomCover::ShowCover() {
    // The flag stays set until OnCoverHidden, so a ShowCover during the hiding half is ignored
    // instead of restarting the animation.
    if (isCoverVisible)
        return;
    isCoverVisible = true;
    if (auto* anim = gameObject()->GetComponent<engine::Animation>())
        AnimationHelper::SetToPercentageAndPlay(anim, 0.0f, 1.0f);
}

void FindKeyRoomCover::OnCoverShown() {
    if (auto* anim = gameObject()->GetComponent<engine::Animation>())
        AnimationHelper::SetPlaySpeed(anim, 0.0f);
    DispatchMessage("OnRoomCoverShown", engine::Value(static_cast<engine::Object*>(this)));
}

void FindKeyRoomCover::HideCover() {
    if (!isCoverVisible)
        return;
    // Resumes from the frozen frame; the flag is left alone because the cover is still leaving.
    if (auto* anim = gameObject()->GetComponent<engine::Animation>())
        AnimationHelper::SetPlaySpeed(anim, 1.0f);
}

void FindKeyRoomCover::OnCoverHidden() {
    isCoverVisible = false;
    if (auto* anim = gameObject()->GetComponent<engine::Animation>())
        AnimationHelper::SetToPercentage(anim, 0.0f);
    DispatchMessage("OnRoomCoverHidden", engine::Value(static_cast<engine::Object*>(this)));
}
