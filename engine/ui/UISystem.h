#pragma once
// The current world's user interface: its canvases and event systems, pointer ray
// casts against graphics, and the draw lists a backend draws.
//
// For a render backend: call UISystem::Current().BuildDrawLists() once per frame
// after the cameras have drawn (in the render phase). Each list is one root canvas,
// back to front; draw them in the order returned:
// - ScreenSpaceOverlay lists (camera null) come last and go over everything, in
//   screen pixels.
// - ScreenSpaceCamera / WorldSpace lists name their camera: draw them over that
//   camera's picture, clipped to its pixel rect (they come first, ordered by camera
//   depth, then sorting order).
// Items are quads in screen pixels with texture coordinates and a vertex colour
// (alpha-blended; a null texture is plain colour).
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Camera;
class Canvas;
class EventSystem;
class GameObject;
class Graphic;

class UISystem : public WorldSystem {
public:
    // Asserts that a world exists.
    static UISystem& Current();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Root canvases that are enabled on active objects, in draw order (back to front).
    std::vector<Canvas*> RootCanvases() const;
    // The enabled graphics of a root canvas on active objects, in draw order
    // (hierarchy order: later siblings and children are drawn over earlier ones).
    std::vector<Graphic*> GraphicsOf(const Canvas* canvas) const;

    struct RaycastResult {
        GameObject* gameObject = nullptr;
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        Camera* camera = nullptr;  // the canvas's event camera (null: overlay)
        Vector3 worldPosition{0, 0, 0};
    };
    // Raycast targets under the point, topmost first: later canvases before earlier
    // ones, later graphics before earlier ones; graphics under a canvas group that
    // does not block raycasts are skipped.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
    bool Raycast(const Vector2& screenPoint, RaycastResult& result) const;

    std::vector<UICanvasDrawList> BuildDrawLists() const;

    void AddEventSystem(EventSystem* system);
    void RemoveEventSystem(EventSystem* system);
    // The first enabled event system on an active object, in order of enabling.
    EventSystem* currentEventSystem() const;

private:
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<EventSystem>> eventSystems_;
};

}  // namespace engine
