/*
 * Tracks the one finger that holds the poster's corner and translates its movement into messages.
 * A touch stores its id, moves by it repeat OnHoldPaper, and the hold ends in TearPaper or
 * OnReleasePaper. fingerid is -1 outside a hold, and clearing it before the closing message keeps
 * each hold to one ending.
 */
#include "minigames/buspainting/PosterTearingArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

void PosterTearingArea::describe(engine::ClassBuilder<PosterTearingArea>& b) {
    b.Handler("OnTouch", &PosterTearingArea::OnTouch);
    b.Handler("OnTouchMove", &PosterTearingArea::OnTouchMove);
    b.Handler("OnTouchReleaseAnywhere", &PosterTearingArea::OnTouchReleaseAnywhere);
    b.Handler("OnTouchMoveAnywhere", &PosterTearingArea::OnTouchMoveAnywhere);
}

void PosterTearingArea::OnTouch(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    fingerid = touch ? touch->fingerId : 0;
    DispatchMessage("OnHoldPaper");
}

void PosterTearingArea::OnTouchMove(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (touch && fingerid != -1 && touch->fingerId == fingerid)
        DispatchMessage("OnHoldPaper");
}

void PosterTearingArea::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch || fingerid == -1 || touch->fingerId != fingerid)
        return;
    fingerid = -1;
    DispatchMessage("TearPaper");
}

void PosterTearingArea::OnTouchMoveAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    // While source is set the hold goes on; only a move without one gets to the distance test.
    if (!touch || fingerid == -1 || touch->fingerId != fingerid || touch->source)
        return;
    fingerid = -1;
    // Compare in the world: the finger's point at the area's depth against the area.
    float distance = 0.0f;
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vector3 area = transform()->position();
        // ScreenToWorldPoint() needs a depth, and using the area's own keeps a difference in depth
        // from adding to the distance.
        const float depth = cam->WorldToScreenPoint(area).z;
        const engine::Vector3 finger =
            cam->ScreenToWorldPoint(engine::Vector3(touch->position.x, touch->position.y, depth));
        distance = glm::length(finger - area);
    }
    // Strictly greater: 0.6 tears, while exactly 0.5 lets go. Without a camera the distance is 0,
    // so the paper is released.
    DispatchMessage(distance > kTearDistance ? "TearPaper" : "OnReleasePaper");
}
