/*
 * Turns touch messages into page-wise movement of a child object. A touch whose ray hits this
 * object's collider puts the state at WaitingForDrag; Update then measures the finger's path and
 * either starts Dragging or cancels. Release picks a page and hands the movement to a tween, whose
 * completion message brings the state back to InActive. Page numbers are worked out from the world
 * bounds of the two colliders, so a change to either collider changes the paging. The container
 * reference found in Start and the camera kept in cameraToUse are shared by all these steps.
 */
#include "toolkit/swipe/PagedSwipeContainer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "toolkit/SceneObjectHelper.h"
#include "toolkit/TweenParams.h"
#include "toolkit/input/InputDetectorTouch.h"
#include "toolkit/swipe/SwipeGeometry.h"

using engine::Vector3;

// These names are the strings messages arrive by. "OnRollOutComplete" has to match the string
// RollToPage gives the tween, or the state would stay at RollingOut.
void PagedSwipeContainer::describe(engine::ClassBuilder<PagedSwipeContainer>& b) {
    b.Handler("OnTouchAnywhere", &PagedSwipeContainer::OnTouchAnywhere);
    b.Handler("OnTouchReleaseAnywhere", &PagedSwipeContainer::OnTouchReleaseAnywhere);
    b.Handler("OnRollOutComplete", &PagedSwipeContainer::OnRollOutComplete);
}

const char* PagedSwipeContainer::StateName(State state) {
    switch (state) {
    case State::InActive:
        return "InActive";
    case State::Dragging:
        return "Dragging";
    case State::RollingOut:
        return "RollingOut";
    case State::WaitingForDrag:
        return "WaitingForDrag";
    }
    return "InActive";
}

// Falls back to the main camera only while cameraToUse is empty. BeginGesture fills it with the
// camera that was hit, so the answer can change after the first touch.
engine::Camera* PagedSwipeContainer::GetCameraToUse() const {
    if (engine::Camera* cam = cameraToUse.Get())
        return cam;
    return engine::Camera::main();
}

float PagedSwipeContainer::ViewportSize() const {
    return swipe::Along(swipe::ColliderBounds(gameObject()).size(), isVertical);
}

// The 0.01 puts the point just inside the viewport's lower corner. At rest on page 2 with pages 10
// long, the content starts 20 before the viewport, so the point gives 20.01 / 10 = 2.001. Without
// the margin, a rounding error could give 1.9999, which OnRollOutComplete would truncate to page
// 1.
Vector3 PagedSwipeContainer::ReferencePoint() const {
    return swipe::ColliderBounds(gameObject()).min() + Vector3(0.01f, 0.01f, 0);
}

// Counts whole pages only: content 25 long in a viewport of 10 gives 2. A viewport without size
// gives 0, which also avoids the division.
int PagedSwipeContainer::PageCount() const {
    const float size = ViewportSize();
    if (size <= 0.0f)
        return 0;
    return static_cast<int>(swipe::Along(swipe::ColliderBounds(container.Get()).size(), isVertical) / size);
}

// The page is the distance from the content's low edge in viewport lengths, so on a vertical strip
// page 0 is the bottom one. With the content starting 16 before the point and pages of 10, the
// value is 1.6: rounding gives 2, truncating 1. The result is not clamped and may be negative or
// past the last page; RollToPage does the clamping.
int PagedSwipeContainer::GetPageForContainerItem(const Vector3& worldPosition, bool round) const {
    const float size = ViewportSize();
    if (size <= 0.0f)
        return 0;
    const float contentMin = swipe::Along(swipe::ColliderBounds(container.Get()).min(), isVertical);
    const float page = (swipe::Along(worldPosition, isVertical) - contentMin) / size;
    return engine::Mathf::SaturatingToInt(round ? std::nearbyint(page) : std::trunc(page));
}

bool PagedSwipeContainer::IsOutOfBounds() const {
    float correction = 0;
    return IsOutOfBounds(correction);
}

bool PagedSwipeContainer::IsOutOfBounds(float& correction) const {
    return swipe::OutOfBounds(gameObject(), container.Get(), isVertical, correction);
}

void PagedSwipeContainer::Start() {
    if (engine::Transform* content = transform()->Find("contentcontainer"))
        container = content->gameObject();
    else
        engine::Debug::LogError("PagedSwipeContainer on " + gameObject()->name() + ": no child \"contentcontainer\"");
    // Must run before RollOut, because it resizes the colliders from which the page is computed.
    FitToCamera();
    RollOut();
}

// Works only with a camera set in cameraToUse; the main camera is not used as a fallback here.
void PagedSwipeContainer::FitToCamera() {
    engine::Camera* cam = cameraToUse.Get();
    if (!fitHorizontallyToCamera || !cam)
        return;
    if (!cam->orthographic) {
        engine::Debug::Log("3D cameras are not supported for fitting yet");
        return;
    }
    auto* viewBox = gameObject()->GetComponent<engine::BoxCollider>();
    engine::GameObject* content = container.Get();
    auto* contentBox = content ? content->GetComponent<engine::BoxCollider>() : nullptr;
    if (!viewBox || !contentBox) {
        engine::Debug::LogError("PagedSwipeContainer on " + gameObject()->name() + ": fitting needs box colliders");
        return;
    }
    const float left = cam->ViewportToWorldPoint(Vector3(0, 0, 0)).x;
    const float right = cam->ViewportToWorldPoint(Vector3(1, 1, 1)).x;
    const float viewWidth = right - left;
    if (viewWidth <= 0.0f)
        return;
    Vector3 center = viewBox->center();
    Vector3 size = viewBox->size();
    // The collider centre is relative to the object, so the world middle of the view has the
    // object's position taken off. This takes the object to be unscaled and unrotated.
    center.x = (left + right) / 2.0f - transform()->position().x;
    size.x = viewWidth;
    viewBox->SetCenter(center);
    viewBox->SetSize(size);

    // The left edge is read before the resize and kept, so the content grows to the right only.
    // Content 25 wide in a view of 10 becomes 3 pages, 30.00001 wide; the tiny surplus keeps
    // PageCount from truncating 2.9999 to 2.
    const float contentMinX = contentBox->bounds().min().x;
    const float pages = std::ceil(contentBox->size().x / viewWidth);
    const float width = pages * viewWidth + 0.00001f;
    Vector3 contentCenter = contentBox->center();
    Vector3 contentSize = contentBox->size();
    contentCenter.x = contentMinX + width / 2.0f - content->transform()->position().x;
    contentSize.x = width;
    contentBox->SetCenter(contentCenter);
    contentBox->SetSize(contentSize);
}

// Rounds to the nearest page. currentPage may lie outside the valid range until the roll completes
// and it is read again from the content's real position.
void PagedSwipeContainer::RollOut() {
    currentPage = GetPageForContainerItem(ReferencePoint(), true);
    RollToPage(currentPage, false);
}

void PagedSwipeContainer::RollToPage(int targetPage, bool immediate) {
    engine::GameObject* content = container.Get();
    if (!content)
        return;
    // Content smaller than the viewport has no page but the first.
    const int page = std::max(0, std::min(PageCount() - 1, std::max(0, targetPage)));
    const float size = ViewportSize();
    const float contentMin = swipe::Along(swipe::ColliderBounds(content).min(), isVertical);
    const float viewMin = swipe::Along(swipe::ColliderBounds(gameObject()).min(), isVertical);
    // The movement that puts the low edge of the page on the low edge of the viewport. For page 2,
    // size 10, viewport at 0 and content at -14 it is -20 - (-14) = -6, which leaves the content
    // at -20.
    const float d = -static_cast<float>(page) * size - (contentMin - viewMin);
    // The content is a child of this object, so this object's space is the one its local position
    // is given in.
    const Vector3 local = transform()->InverseTransformPoint(content->transform()->position() +
                                                             swipe::OnAxis(d, isVertical));
    TweenParams params;
    params.time = 0.5f;
    params.easeType = engine::EaseType::easeOutCubic;
    params.position = local;
    params.isLocal = true;
    params.onComplete = "OnRollOutComplete";
    params.onCompleteTarget = gameObject();
    // No tween runs here to report the end, so the completion step is called directly, and page
    // and state are settled before returning.
    if (immediate) {
        content->transform()->SetLocalPosition(local);
        OnRollOutComplete();
        return;
    }
    engine::Tween::MoveTo(content, params.ToHash());
    state = State::RollingOut;
}

void PagedSwipeContainer::OnRollOutComplete() {
    currentPage = GetPageForContainerItem(ReferencePoint(), false);
    state = State::InActive;
}

// Content beyond an end rolls back whatever the argument says. Inside the ends, false leaves it
// where it stands, possibly between two pages, and only settles page and state.
void PagedSwipeContainer::StopSwiping(bool doRollOut) {
    if (doRollOut || IsOutOfBounds())
        RollOut();
    else
        OnRollOutComplete();
}

// Needs cameraToUse to be set, which BeginGesture does first. The result takes the content's own
// z, so differences between two results lie in the content's plane. On failure the argument is
// left as it was.
bool PagedSwipeContainer::GetWorldMouse(Vector3& world) {
    engine::Camera* cam = cameraToUse.Get();
    engine::GameObject* content = container.Get();
    if (!cam || !content)
        return false;
    Vector3 point;
    if (engine::Application::isMobilePlatform()) {
        if (engine::Input::touchCount() == 0)
            return false;
        const engine::Vector2 p = engine::Input::GetTouch(0).position;
        point = Vector3(p.x, p.y, 0);
    } else {
        point = engine::Input::mousePosition();
    }
    // A perspective camera needs a depth to turn a screen point into a world point; the depth of
    // this object is used.
    if (!cam->orthographic) {
        screen = cam->WorldToScreenPoint(transform()->position());
        point.z = screen.z;
    }
    const Vector3 w = cam->ScreenToWorldPoint(point);
    world = Vector3(w.x, w.y, content->transform()->position().z);
    return true;
}

// Greater depth sorts first: depths 0, 2, 1 are tried as 2, 1, 0. Equal depths compare as 0, and
// the stable sort then keeps the order in which they were found.
int PagedSwipeContainer::SortCamera(const engine::Camera* a, const engine::Camera* b) {
    if (a->depth > b->depth)
        return -1;
    return a->depth == b->depth ? 0 : 1;
}

Vector3 PagedSwipeContainer::ScreenPointFor(engine::Camera* camera, const engine::Vector2& position) {
    if (camera->orthographic)
        return Vector3(position.x, position.y, 0);
    screen = camera->WorldToScreenPoint(transform()->position());
    return Vector3(position.x, position.y, screen.z);
}

void PagedSwipeContainer::OnTouchAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    // Follows the first finger only; ids above 0 are further fingers.
    if (!touch || touch->fingerId > 0)
        return;
    std::vector<engine::Camera*> cameras;
    // Once a gesture has stored its camera, later touches are tested against that one alone and
    // the search below is skipped.
    if (engine::Camera* fixed = cameraToUse.Get()) {
        cameras.push_back(fixed);
    } else {
        for (engine::Camera* cam : SceneObjectHelper::FindObjectsByTypeAsList<engine::Camera>())
            if (cam->isActiveAndEnabled())
                cameras.push_back(cam);
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const engine::Camera* a, const engine::Camera* b) { return SortCamera(a, b) < 0; });
    }
    for (engine::Camera* cam : cameras) {
        // The first camera whose ray hits wins, so one touch starts at most one gesture.
        if (swipe::RayHitsObject(cam, ScreenPointFor(cam, touch->position), gameObject())) {
            BeginGesture(cam);
            return;
        }
    }
}

void PagedSwipeContainer::BeginGesture(engine::Camera* camera) {
    cameraToUse = camera;
    // A touch may land while the content is still rolling. Settling first gives the new gesture a
    // defined state to start from.
    if (state != State::InActive)
        StopSwiping(false);
    currentPage = GetPageForContainerItem(ReferencePoint(), true);
    engine::GameObject* content = container.Get();
    if (!content)
        return;
    // Comes after StopSwiping, which may just have started a roll of its own. In the other order
    // that tween would pull the content away from the finger.
    engine::Tween::Stop(content);
    Vector3 wm(0);
    GetWorldMouse(wm);
    // Keeps the distance between finger and content, so finger plus offset equals the content's
    // position and the content does not jump. With content at 5 and finger at 3 the offset is 2; a
    // finger at 4 then gives 6, a step of 1.
    dragOffset = content->transform()->position() - wm;
    draggedDistance = 0;
    lastWorldMouse = wm + dragOffset;
    dragStartTime = engine::Time::realtimeSinceStartup();
    engine::Debug::Log(std::string("touched ") + StateName(state));
    state = State::WaitingForDrag;
}

void PagedSwipeContainer::Update() {
    if (state != State::WaitingForDrag && state != State::Dragging)
        return;
    engine::GameObject* content = container.Get();
    Vector3 wm;
    if (!content || !GetWorldMouse(wm))
        return;
    const Vector3 step = (wm + dragOffset) - lastWorldMouse;
    if (state == State::WaitingForDrag) {
        // Adds up the length of the path in any direction, not the distance from the start. With
        // the default 0.05 and a viewport of 10, the decision falls after 0.5 units.
        draggedDistance += engine::Vec3::Magnitude(step);
        lastWorldMouse = wm + dragOffset;
        if (draggedDistance < distanceBeforeDrag * ViewportSize())
            return;
        // Judges direction by the latest step alone. On a vertical strip a step of (1, 3) is about
        // 18 degrees off the axis and starts a drag; (1.2, 3) is about 22 degrees and cancels. A
        // step with no part along the axis counts as 90, and the min keeps rounding from passing
        // acos a value above 1.
        const float along = std::fabs(swipe::Along(step, isVertical));
        const float length = engine::Vec3::Magnitude(step);
        const float angle = (length <= 0.0f || along <= 0.0f)
                                ? 90.0f
                                : std::acos(std::min(1.0f, along / length)) * engine::Mathf::Rad2Deg;
        if (angle < 20.0f) {
            state = State::Dragging;
            DispatchMessage("SwipeStarted", engine::Value(static_cast<engine::Object*>(this)));
        } else {
            // The roll starts first, so listeners to the cancel message find the state already at
            // RollingOut.
            RollOut();
            DispatchMessage("OnSwipeCancel", engine::Value(static_cast<engine::Object*>(this)));
        }
        // The distance used up by the threshold is not made up: lastWorldMouse has already moved
        // on, and the content follows from the next step.
        return;
    }
    engine::Transform* t = content->transform();
    t->SetPosition(t->position() + swipe::OnAxis(swipe::Along(step, isVertical), isVertical));
    if (engine::Vec3::Magnitude(step) > 0.0f) {
        // Still frames do not overwrite the last real step, so a finger that rests for a frame
        // before release still gives a flick direction.
        lastMovement = step;
        draggedDistance += engine::Vec3::Magnitude(step);
    }
    float correction = 0;
    // At zero or below, endZoneSpeedPerc makes the ends hard stops and the overshoot is taken back
    // in the same frame. Above zero the content may pass an end, and release brings it back.
    if (IsOutOfBounds(correction) && endZoneSpeedPerc <= 0.0f)
        t->SetPosition(t->position() + swipe::OnAxis(correction, isVertical));
    lastWorldMouse = wm + dragOffset;
}

void PagedSwipeContainer::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch || touch->fingerId > 0)
        return;
    // A release before the threshold is a tap. Items in the strip listen for this cancel message
    // to tell a click from a swipe.
    if (state == State::WaitingForDrag) {
        RollOut();
        DispatchMessage("OnSwipeCancel", engine::Value(static_cast<engine::Object*>(this)));
        return;
    }
    if (state != State::Dragging)
        return;
    // The time runs from the touch itself, not from the moment the drag began.
    const bool flick = allowFlick && engine::Time::realtimeSinceStartup() - dragStartTime <= maxFlickTime;
    if (engine::AudioSource* sound = swipePageSound.Get())
        sound->Play();
    if (flick) {
        // Moving the content towards positive values uncovers a lower page. currentPage still
        // holds the page from the start of the gesture, so from page 2 a last step of -0.3 goes to
        // 3 however far the drag went.
        const int target = swipe::Along(lastMovement, isVertical) > 0.0f ? currentPage - 1 : currentPage + 1;
        if (!isVertical) {
            std::ostringstream line;
            line << "flick " << currentPage << " " << lastMovement.x;
            engine::Debug::Log(line.str());
        }
        RollToPage(target, false);
    } else {
        RollOut();
    }
    // Sent once the roll has begun, so GetCurrentPage does not give listeners the target page yet.
    DispatchMessage("SwipeEnded", engine::Value(static_cast<engine::Object*>(this)));
}
