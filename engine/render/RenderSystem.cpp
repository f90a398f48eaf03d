#include "engine/render/RenderSystem.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterRenderResets();  // RenderClasses.cpp

namespace {

// Calls one callback on each component of an object over a snapshot, skipping the
// ones destroyed by an earlier receiver. An exception is logged, never propagated.
template <class F>
void ForEachComponent(GameObject* object, bool enabledOnly, F&& call) {
    if (!object)
        return;
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(object->components().size());
    for (Component* c : object->components()) snapshot.emplace_back(c);
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (!c || (enabledOnly && !c->IsEnabledFlag()))
            continue;
        try {
            call(c);
        } catch (const std::exception& e) {
            Debug::LogException(e.what());
        } catch (...) {
            Debug::LogException("unknown exception in a render callback");
        }
    }
}

bool ActiveObject(const Component* c) {
    GameObject* go = c->gameObject();
    return go && go->activeInHierarchy() && !go->IsDestroying() && !c->IsDestroying();
}

}  // namespace

RenderSystem::RenderSystem() {
    RegisterRenderResets();
}

void RenderSystem::Ensure() {
    if (World* w = World::CurrentOrNull())
        w->System<RenderSystem>();
}

void RenderSystem::Animate(float dt) {
    // Simulation runs no game code, so plain pointer copies are safe here.
    std::vector<ParticleSystem*> systems = ParticleSystem::All();
    for (ParticleSystem* ps : systems)
        if (ActiveObject(ps))
            ps->Advance(dt);
    std::vector<ParticleEmitter*> emitters = ParticleEmitter::All();
    for (ParticleEmitter* pe : emitters)
        if (ActiveObject(pe))
            pe->Advance(dt);
}

void RenderSystem::UpdateVisibility() {
    struct View {
        std::array<Plane, 6> planes;
        int mask;
    };
    std::vector<View> views;
    for (Camera* c : Camera::allCameras())
        views.push_back({GeometryUtility::CalculateFrustumPlanes(*c), c->cullingMask});

    // Decide every renderer first, then deliver: handlers may move, enable or destroy
    // anything without changing this pass's results.
    std::vector<std::pair<Ref<Renderer>, bool>> changes;
    for (Renderer* r : Renderer::All()) {
        bool visible = false;
        if (r->enabled() && ActiveObject(r)) {
            int layer = r->gameObject()->layer();
            int bit = layer >= 0 && layer < 32 ? (1 << layer) : 0;
            Bounds b = r->bounds();
            for (const View& v : views)
                if ((v.mask & bit) && GeometryUtility::TestPlanesAABB(v.planes, b)) {
                    visible = true;
                    break;
                }
        }
        if (visible != r->visible_) {
            r->visible_ = visible;
            changes.emplace_back(r, visible);
        }
    }
    for (auto& [ref, visible] : changes) {
        Renderer* r = ref.Get();
        if (!r)
            continue;
        bool v = visible;
        ForEachComponent(r->gameObject(), false, [v](Component* c) {
            if (v)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        });
    }
}

void RenderSystem::Render() {
    UpdateVisibility();
    std::vector<Ref<Camera>> cameras;
    for (Camera* c : Camera::allCameras()) cameras.emplace_back(c);
    for (auto& ref : cameras) {
        Camera* cam = ref.Get();
        // A camera switched off by an earlier camera's callbacks does not render.
        if (!cam || !cam->isActiveAndEnabled())
            continue;
        ForEachComponent(cam->gameObject(), true, [](Component* c) { c->OnPreRender(); });
        cam = ref.Get();
        if (!cam)
            continue;
        if (drawHook_) {
            current_ = cam;
            try {
                drawHook_(*cam);
            } catch (const std::exception& e) {
                Debug::LogException(e.what());
            }
            current_ = nullptr;
        }
        cam = ref.Get();
        if (!cam)
            continue;
        ForEachComponent(cam->gameObject(), true, [](Component* c) { c->OnPostRender(); });
    }
}

}  // namespace engine
