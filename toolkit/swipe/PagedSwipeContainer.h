#pragma once
// A swipeable strip of pages: the content follows the finger along one axis once it has
// passed a short threshold, and on release rolls to the nearest page, or one page on after
// a flick.
#include <string>

#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

class PagedSwipeContainer : public DispatchingBehaviour {
public:
    enum class State { InActive = 0, Dragging = 1, RollingOut = 2, WaitingForDrag = 3 };

    State state = State::InActive;
    float distanceBeforeDrag = 0.05f;
    engine::Ref<engine::GameObject> container;
    engine::Vector3 dragOffset{0};
    bool isVertical = true;
    engine::Vector3 lastWorldMouse{0};
    float endZoneSpeedPerc = 0.25f;
    engine::Vector3 screen{0};
    engine::Vector3 lastMovement{0};
    float maxFlickTime = 0.75f;
    float draggedDistance = 0;
    float dragStartTime = 0;
    int currentPage = 0;
    bool allowFlick = true;
    engine::Ref<engine::Camera> cameraToUse;
    bool fitHorizontallyToCamera = false;
    engine::Ref<engine::AudioSource> swipePageSound;

    engine::Camera* GetCameraToUse() const;
    void RollToPage(int targetPage, bool immediate);
    bool IsSwiping() const { return state == State::Dragging; }
    int GetCurrentPage() const { return currentPage; }
    int GetPageForContainerItem(const engine::Vector3& worldPosition, bool round) const;
    bool IsOutOfBounds() const;
    bool IsOutOfBounds(float& correction) const;
    int PageCount() const;

    void FitToCamera();
    void RollOut();
    void StopSwiping(bool doRollOut);
    // False while no touch is current (nothing to follow).
    bool GetWorldMouse(engine::Vector3& world);
    static int SortCamera(const engine::Camera* a, const engine::Camera* b);
    void OnRollOutComplete();

    void OnTouchAnywhere(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Start() override;
    void Update() override;
    static void describe(engine::ClassBuilder<PagedSwipeContainer>& b);

    static const char* StateName(State state);

private:
    engine::Vector3 ReferencePoint() const;
    float ViewportSize() const;
    void BeginGesture(engine::Camera* camera);
    engine::Vector3 ScreenPointFor(engine::Camera* camera, const engine::Vector2& position);
};
