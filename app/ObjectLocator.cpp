/*
 * Turns a name from a script or a report into a live game object, and that object into a screen
 * pixel. The search keeps no state and walks the current world afresh on each call. The position
 * takes one of two routes: a rectangle on an overlay canvas is already in pixels, anything else is
 * projected through a camera. Either step can come back empty, so callers test both results.
 */
#include "app/ObjectLocator.h"

#include <typeindex>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace app {

engine::GameObject* ObjectLocator::Find(const std::string& nameOrType) {
    engine::World* world = engine::World::CurrentOrNull();
    // Without the empty test, an empty name would match the first object whose own name is empty.
    if (!world || nameOrType.empty())
        return nullptr;
    const bool byType = nameOrType[0] == '@';
    const std::string type = byType ? nameOrType.substr(1) : std::string();
    for (engine::GameObject* go : world->AllGameObjects()) {
        if (go->IsDestroying())
            continue;
        if (!byType) {
            if (go->name() == nameOrType)
                return go;
            continue;
        }
        for (engine::Component* c : go->components()) {
            // typeid on the dereferenced pointer asks for the component's runtime class. The
            // TypeName comparison still allows a match when the registry has no entry for it.
            const engine::ClassInfo* info = engine::ClassRegistry::Find(std::type_index(typeid(*c)));
            if ((info && info->IsA(type)) || c->TypeName() == type)
                return go;
        }
    }
    return nullptr;
}

std::optional<engine::Vector2> ObjectLocator::ScreenPosition(const engine::GameObject& object) {
    // A rectangle on an overlay canvas lies in screen pixels already: its centre is the point.
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        auto* canvas = rect->GetComponentInParent<engine::Canvas>();
        // The root canvas decides the render mode, so a rectangle under a nested canvas is judged
        // by the outermost one.
        canvas = canvas ? canvas->rootCanvas() : nullptr;
        if (canvas && canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay) {
            const engine::Vector2 c = rect->rect().center();
            const engine::Vector3 p = object.transform()->TransformPoint(engine::Vector3(c.x, c.y, 0));
            return engine::Vector2(p.x, p.y);
        }
    }
    engine::Vector3 point = object.transform()->position();
    if (auto* r = object.GetComponent<engine::Renderer>())
        point = r->bounds().center;
    // The range test in the loop keeps the shift valid: layer 5 tests mask bit 32, while a layer
    // outside 0 to 31 matches no camera and gives no position.
    const int layer = object.layer();
    engine::Camera* best = nullptr;
    // allCameras is in increasing depth order; the last match has the highest depth.
    for (engine::Camera* cam : engine::Camera::allCameras())
        if (layer >= 0 && layer < 32 && (cam->cullingMask & (1 << layer)) != 0)
            best = cam;
    if (!best)
        return std::nullopt;
    engine::Vector3 s = best->WorldToScreenPoint(point);
    // Written as a negation so that a NaN depth is rejected along with points behind the camera.
    if (!(s.z > 0))
        return std::nullopt;
    return engine::Vector2(s.x, s.y);
}

}  // namespace app
