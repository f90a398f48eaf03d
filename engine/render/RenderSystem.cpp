#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateStamp.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"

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
    // Simulation runs no game code, so the registries are read in place.
    for (ParticleSystem* ps : ParticleSystem::Registered())
        if (Object::Lookup(ps->id()) == ps && ActiveObject(ps))
            ps->Advance(dt);
    for (ParticleEmitter* pe : ParticleEmitter::Registered())
        if (Object::Lookup(pe->id()) == pe && ActiveObject(pe))
            pe->Advance(dt);
}

namespace {

int LayerBit(const Renderer* r) {
    const int layer = r->gameObject()->layer();
    return layer >= 0 && layer < 32 ? (1 << layer) : 0;
}

// Room around a static group's box for the rounding of its members' boxes and tests:
// a margin only makes the group decide fewer members by itself.
Bounds Padded(const Bounds& b) {
    const float scale = std::max({std::fabs(b.center.x), std::fabs(b.center.y), std::fabs(b.center.z),
                                  b.extents.x, b.extents.y, b.extents.z});
    Bounds out = b;
    out.extents += Vector3(scale * 1e-4f + 1e-3f);
    return out;
}

// How many passes a group whose members moved and whose box was across the view tests
// them one by one before it builds its box again.
constexpr uint8_t kMovingSkips = 8;

// ClassifyAABB, starting with the plane that put the box wholly outside last time (a
// group far out of view is usually rejected by it) and keeping the one that does now.
GeometryUtility::Containment Classify(const std::array<Plane, 6>& planes, const Bounds& b, uint8_t& hint) {
    if (GeometryUtility::BehindPlane(planes[hint], b))
        return GeometryUtility::Containment::Outside;
    const auto result = GeometryUtility::ClassifyAABB(planes, b);
    if (result == GeometryUtility::Containment::Outside)
        for (uint8_t i = 0; i < planes.size(); ++i)
            if (GeometryUtility::BehindPlane(planes[i], b)) {
                hint = i;
                break;
            }
    return result;
}

}  // namespace

RenderSystem::Group& RenderSystem::GroupFor(StaticBatch* batch, GameObject* root) {
    const void* key = batch ? static_cast<const void*>(batch) : static_cast<const void*>(root);
    auto [it, made] = groupIndex_.try_emplace(key, groups_.size());
    if (made) {
        groups_.emplace_back();
        groups_.back().batch = batch;
        groups_.back().root = batch ? nullptr : root;
    }
    return groups_[it->second];
}

void RenderSystem::RebuildLists(std::vector<Change>& changes) {
    loose_.clear();
    // The groups' storage is kept; their members, boxes and states start over.
    groups_.clear();
    groupIndex_.clear();
    for (Renderer* r : Renderer::Registered()) {
        // As Renderer::All: what is destroyed or being destroyed is not seen, and keeps
        // its flag.
        if (Object::Lookup(r->id()) != r || r->IsDestroying())
            continue;
        if (r->gameObject() && r->gameObject()->IsDestroying())
            continue;
        if (!r->enabled() || !ActiveObject(r)) {
            if (r->visible_) {
                r->visible_ = false;
                changes.push_back({Ref<Renderer>(r), r->serial_, false});
            }
            continue;
        }
        Entry entry{};
        entry.renderer = r;
        entry.transform = r->transform();
        entry.bit = LayerBit(r);
        entry.cacheBounds = r->kind() == Renderer::Kind::Mesh;
        if (!entry.cacheBounds) {
            // Particles and lines change their bounds without moving: one by one.
            loose_.push_back(entry);
            continue;
        }
        StaticBatch* batch = static_cast<MeshRenderer*>(r)->batch_.Get();
        // A member moved out of the batch's subtree is not followed by its box.
        if (batch && (batch->IsDestroying() || !batch->gameObject() || batch->gameObject()->IsDestroying() ||
                      !r->transform()->IsChildOf(batch->transform())))
            batch = nullptr;
        // Any move or reparenting under a root shows in its subtree version, and a
        // reparenting starts the lists over.
        Group& g = GroupFor(batch, batch ? nullptr : r->transform()->root()->gameObject());
        g.members.push_back(entry);
        g.layers |= entry.bit;
    }
    // A root with one mesh renderer gains nothing from a box of its own.
    for (Group& g : groups_)
        if (!g.batch.Get() && g.members.size() == 1) {
            loose_.push_back(g.members.front());
            g.members.clear();
        }
    std::erase_if(groups_, [](const Group& g) { return g.members.empty(); });
    groupIndex_.clear();
    listStateStamp_ = detail::StateStamp();
    listRegistryVersion_ = Renderer::registryVersion();
    listsValid_ = true;
}

const Bounds& RenderSystem::BoundsOf(Entry& e) {
    if (!e.cacheBounds) {
        e.bounds = e.renderer->bounds();
        return e.bounds;
    }
    const uint64_t version = e.transform->worldVersion();
    const uint64_t epoch = Mesh::boundsEpoch();
    if (e.worldVersion != version || e.meshEpoch != epoch) {
        e.bounds = e.renderer->bounds();
        e.worldVersion = version;
        e.meshEpoch = epoch;
    }
    return e.bounds;
}

bool RenderSystem::InView(const std::array<Plane, 6>& planes, const Bounds& b, uint8_t& hint) const {
    // TestPlanesAABB's test, starting where it failed last time: the same answer, and
    // what stays out of view is usually rejected by its first plane.
    if (GeometryUtility::BehindPlane(planes[hint], b))
        return false;
    for (uint8_t i = 0; i < planes.size(); ++i)
        if (i != hint && GeometryUtility::BehindPlane(planes[i], b)) {
            hint = i;
            return false;
        }
    return true;
}

void RenderSystem::Decide(Entry& e, int anyMask, std::vector<Change>& changes) {
    Renderer* r = e.renderer;
    bool visible = false;
    if (anyMask & e.bit) {
        const Bounds& b = BoundsOf(e);
        for (const View& v : views_)
            if ((v.mask & e.bit) && InView(v.planes, b, e.plane)) {
                visible = true;
                break;
            }
    }
    if (visible != r->visible_) {
        r->visible_ = visible;
        changes.push_back({Ref<Renderer>(r), r->serial_, visible});
    }
}

void RenderSystem::CullGroup(Group& g, int anyMask, std::vector<Change>& changes) {
    using State = Group::State;
    const Component* owner = g.batch.Get();
    if (!owner)
        if (GameObject* root = g.root.Get())
            owner = root->transform();
    State outcome = State::Mixed;
    if (owner) {
        const Transform* root = owner->transform();
        const uint64_t epoch = Mesh::boundsEpoch();
        bool stale = !g.boxValid || epoch != g.meshEpoch;
        if (!stale && root->subtreeVersion() != g.subtreeVersion) {
            // Something under the batch moved: the box stands unless a member did (a
            // bird or a cable under a patch moves every frame).
            for (const Entry& e : g.members)
                if (e.transform->worldVersion() != e.boxVersion) {
                    stale = true;
                    break;
                }
            g.subtreeVersion = root->subtreeVersion();
        }
        if (stale && g.skipBox) {
            --g.skipBox;
            g.boxValid = false;
            for (Entry& e : g.members) Decide(e, anyMask, changes);
            g.state = State::Mixed;
            return;
        }
        if (stale) {
            Bounds box = BoundsOf(g.members.front());
            for (Entry& e : g.members) {
                box.Encapsulate(BoundsOf(e));
                e.boxVersion = e.transform->worldVersion();
            }
            g.box = Padded(box);
            g.subtreeVersion = root->subtreeVersion();
            g.meshEpoch = epoch;
            g.boxValid = true;
        }
        outcome = State::Hidden;
        if (anyMask & g.layers)
            for (const View& v : views_) {
                const int seen = v.mask & g.layers;
                if (!seen)
                    continue;
                const auto where = Classify(v.planes, g.box, g.plane);
                if (where == GeometryUtility::Containment::Outside)
                    continue;
                if (where == GeometryUtility::Containment::Inside && seen == g.layers) {
                    outcome = State::Shown;
                    break;
                }
                outcome = State::Mixed;
            }
        g.skipBox = stale && outcome == State::Mixed ? kMovingSkips : 0;
    }
    if (outcome == State::Mixed) {
        for (Entry& e : g.members) Decide(e, anyMask, changes);
    } else if (outcome != g.state) {
        const bool visible = outcome == State::Shown;
        for (const Entry& e : g.members)
            if (e.renderer->visible_ != visible) {
                e.renderer->visible_ = visible;
                changes.push_back({Ref<Renderer>(e.renderer), e.renderer->serial_, visible});
            }
    }
    g.state = outcome;
}

void RenderSystem::UpdateVisibility() {
    Camera::AllCamerasInto(cameraScratch_);
    views_.clear();
    int anyMask = 0;
    for (Camera* c : cameraScratch_) {
        views_.push_back({GeometryUtility::CalculateFrustumPlanes(*c), c->cullingMask});
        anyMask |= c->cullingMask;
    }

    // Decide every renderer first, then deliver: handlers may move, enable or destroy
    // anything without changing this pass's results. No game code runs until then, so
    // the lists and registries are read in place.
    std::vector<Change> changes;
    changes.swap(changes_);  // a handler may run another pass
    changes.clear();
    if (!listsValid_ || listStateStamp_ != detail::StateStamp() ||
        listRegistryVersion_ != Renderer::registryVersion())
        RebuildLists(changes);
    for (Group& g : groups_) CullGroup(g, anyMask, changes);
    for (Entry& e : loose_) Decide(e, anyMask, changes);
    if (!std::is_sorted(changes.begin(), changes.end(),
                        [](const Change& a, const Change& b) { return a.serial < b.serial; }))
        std::sort(changes.begin(), changes.end(),
                  [](const Change& a, const Change& b) { return a.serial < b.serial; });
    for (const Change& change : changes) {
        Renderer* r = change.renderer.Get();
        if (!r)
            continue;
        const bool v = change.visible;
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
    cameras.swap(cameras_);  // a callback may render again
    cameras.clear();
    Camera::AllCamerasInto(cameraScratch_);
    for (Camera* c : cameraScratch_) cameras.emplace_back(c);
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
