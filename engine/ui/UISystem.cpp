/*
 * Keeps the canvases and event systems that register with it and answers from them what to draw,
 * what lies under a point and which event system is in charge. Drawing and ray casting share one
 * path: RootCanvases() filters and sorts the canvases, then GraphicsOf() flattens each one's
 * hierarchy. BuildDrawLists() takes both results forwards, from back to front, while RaycastAll()
 * takes them in reverse, so what is drawn last is hit first. Nothing is cached between calls
 * except the two registration lists.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// Pre-order over active objects.
template <class F>
void Walk(Transform* t, F&& f) {
    // An inactive object ends the walk here, so its whole subtree is left out even where the
    // children are active themselves.
    if (!t->gameObject()->activeSelf())
        return;
    f(t->gameObject());
    // Iterates over a copy of the child list, so a callback that adds or removes children does not
    // invalidate the loop.
    for (Transform* c : std::vector<Transform*>(t->children())) Walk(c, f);
}

// A canvas in another mode but without an event camera also counts as an overlay. The sort in
// RootCanvases() relies on this: it reads the camera's depth for non-overlays without a null
// check.
bool IsOverlay(const Canvas* c) {
    return c->renderMode == RenderMode::ScreenSpaceOverlay || !c->eventCamera();
}

}  // namespace

UISystem& UISystem::Current() {
    return World::Current().System<UISystem>();
}

void UISystem::AddCanvas(Canvas* canvas) {
    // A canvas that is already listed keeps its place, and that place decides ties in the draw
    // order.
    for (auto& r : canvases_)
        if (r == canvas)
            return;
    canvases_.emplace_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    // References whose canvas is gone are swept out in the same pass.
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& r) { return !r || r == canvas; });
}

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (auto& r : canvases_) {
        Canvas* c = r.Get();
        // Canvases that fail this test stay registered and are considered again on the next call.
        // Nested canvases are dropped because GraphicsOf() reaches their graphics through the
        // root.
        if (c && !c->IsDestroying() && c->isActiveAndEnabled() && c->isRootCanvas())
            roots.push_back(c);
    }
    // Camera-seen canvases first (by camera depth, then sorting order), overlays over
    // them (by sorting order); ties keep the order of enabling.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        bool oa = IsOverlay(a), ob = IsOverlay(b);
        // With camera canvases at depths 0 and 1 and an overlay with sorting order -5, the result
        // is depth 0, depth 1, overlay: sorting orders are not compared across the two groups.
        if (oa != ob)
            return !oa;
        if (!oa) {
            float da = a->eventCamera()->depth, db = b->eventCamera()->depth;
            if (da != db)
                return da < db;
        }
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

std::vector<Graphic*> UISystem::GraphicsOf(const Canvas* canvas) const {
    std::vector<Graphic*> out;
    if (!canvas || !canvas->transform())
        return out;
    // The walk does not stop at nested canvases, so their graphics join the root's list at their
    // place in the hierarchy.
    Walk(canvas->transform(), [&](GameObject* go) {
        for (Graphic* g : go->GetComponents<Graphic>())
            if (g->enabled() && !g->IsDestroying())
                out.push_back(g);
    });
    return out;
}

std::vector<UISystem::RaycastResult> UISystem::RaycastAll(const Vector2& point) const {
    std::vector<RaycastResult> hits;
    auto roots = RootCanvases();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas* canvas = *it;
        canvas->UpdatePose();
        Camera* cam = canvas->eventCamera();
        // A point outside the camera's pixel rect cannot hit this canvas, but canvases further
        // back are still tried.
        if (cam && !cam->pixelRect().Contains(point))
            continue;
        auto graphics = GraphicsOf(canvas);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget || !CanvasGroup::AllowsRaycasts(graphic->gameObject()))
                continue;
            if (!graphic->Raycast(point, cam))
                continue;
            RaycastResult r;
            r.gameObject = graphic->gameObject();
            r.graphic = graphic;
            r.canvas = canvas;
            r.camera = cam;
            RectTransformUtility::ScreenPointToWorldPointInRectangle(graphic->rectTransform(), point, cam,
                                                                     r.worldPosition);
            hits.push_back(r);
        }
    }
    return hits;
}

// The result is overwritten on a miss as well, so no earlier hit remains in it.
bool UISystem::Raycast(const Vector2& point, RaycastResult& result) const {
    auto hits = RaycastAll(point);
    if (hits.empty()) {
        result = {};
        return false;
    }
    result = hits.front();
    return true;
}

std::vector<UICanvasDrawList> UISystem::BuildDrawLists() const {
    std::vector<UICanvasDrawList> lists;
    for (Canvas* canvas : RootCanvases()) {
        canvas->UpdatePose();
        UICanvasDrawList list;
        list.canvas = canvas;
        list.renderMode = canvas->renderMode;
        Camera* cam = canvas->eventCamera();
        list.camera = cam;
        list.sortingOrder = canvas->sortingOrder;
        // Bring every rectangle in step, parents first, before reading world poses.
        Walk(canvas->transform(), [](GameObject* go) {
            // Objects without a RectTransform are passed over, but the walk still goes on to their
            // children.
            if (auto* rt = go->GetComponent<RectTransform>())
                rt->Sync();
        });
        Graphic::DrawContext context;
        context.camera = cam;
        for (Graphic* g : GraphicsOf(canvas)) {
            context.groupAlpha = CanvasGroup::GroupAlpha(g->gameObject());
            // A fully faded group adds no quads. RaycastAll() makes no such alpha test of its own.
            if (context.groupAlpha <= 0)
                continue;
            g->PopulateDrawItems(context, list.items);
        }
        // A canvas with nothing to draw still gets a list, with no items in it.
        lists.push_back(std::move(list));
    }
    return lists;
}

void UISystem::AddEventSystem(EventSystem* system) {
    for (auto& r : eventSystems_)
        if (r == system)
            return;
    eventSystems_.emplace_back(system);
}

void UISystem::RemoveEventSystem(EventSystem* system) {
    std::erase_if(eventSystems_, [system](const Ref<EventSystem>& r) { return !r || r == system; });
}

EventSystem* UISystem::currentEventSystem() const {
    // A disabled or inactive system is skipped but keeps its place, so it takes precedence again
    // over later ones once it is active.
    for (auto& r : eventSystems_) {
        EventSystem* e = r.Get();
        if (e && !e->IsDestroying() && e->isActiveAndEnabled())
            return e;
    }
    return nullptr;
}

}  // namespace engine
