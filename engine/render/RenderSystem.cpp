#include "engine/render/RenderSystem.h"

#include <exception>
#include <memory>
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
    // A list per nesting depth, kept: a callback may start another delivery.
    static std::vector<std::unique_ptr<std::vector<Ref<Component>>>> pool;
    static size_t depth = 0;
    if (depth == pool.size())
        pool.push_back(std::make_unique<std::vector<Ref<Component>>>());
    std::vector<Ref<Component>>& snapshot = *pool[depth];
    struct Depth {
        size_t& d;
        explicit Depth(size_t& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } guard(depth);
    snapshot.clear();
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
    views_.clear();
    for (Camera* c : Camera::allCameras())
        views_.push_back({GeometryUtility::CalculateFrustumPlanes(*c), c->cullingMask});

    // Decide every renderer first, then deliver: handlers may move, enable or destroy
    // anything without changing this pass's results. No game code runs in this loop, so
    // it reads the registry in place.
    std::vector<std::pair<Ref<Renderer>, bool>> changes;
    changes.swap(changes_);  // a handler may run another pass
    changes.clear();
    for (Renderer* r : Renderer::Registered()) {
        // As Renderer::All: what is destroyed or being destroyed is not seen.
        if (Object::Lookup(r->id()) != r || r->IsDestroying())
            continue;
        if (r->gameObject() && r->gameObject()->IsDestroying())
            continue;
        bool visible = false;
        if (r->enabled() && ActiveObject(r)) {
            int layer = r->gameObject()->layer();
            int bit = layer >= 0 && layer < 32 ? (1 << layer) : 0;
            bool wanted = false;
            for (const View& v : views_) wanted |= (v.mask & bit) != 0;
            if (wanted) {
                Bounds b = r->bounds();
                for (const View& v : views_)
                    if ((v.mask & bit) && GeometryUtility::TestPlanesAABB(v.planes, b)) {
                        visible = true;
                        break;
                    }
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
    changes.clear();
    if (changes_.capacity() < changes.capacity())
        changes_.swap(changes);
}

void RenderSystem::Render() {
    UpdateVisibility();
    std::vector<Ref<Camera>> cameras;
    cameras.swap(cameras_);
    cameras.clear();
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
    cameras.clear();
    if (cameras_.capacity() < cameras.capacity())
        cameras_.swap(cameras);
}

}  // namespace engine
