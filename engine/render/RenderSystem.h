#pragma once
// The render module's place in the frame.
//
// Animate phase: particle systems and emitters advance by the frame's scaled time.
// Render phase: (1) every renderer's visibility against the enabled cameras (an
// enabled renderer on an active object whose layer is in a camera's culling mask and
// whose bounds touch that camera's frustum); each change raises OnBecameVisible or
// OnBecameInvisible once on every component of the renderer's object, in the order the
// renderers were made. (2) For each enabled camera in depth order: OnPreRender on the
// enabled components of the camera's object, the draw hook, OnPostRender. Headless runs
// do the same with no hook.
//
// The pass keeps, between frames, which renderers can be seen at all (rebuilt when
// components, activation, layers or the set of renderers change) and tests the members
// of each static batch together: one box around them all, which stands while none of
// its members moves and no mesh bounds change. The other mesh renderers are grouped
// the same way by the root of their hierarchy (a patch, a parked car, a pooled animal,
// a building), where two or more share one. A group wholly outside every view, or
// wholly inside one that shows all its layers, decides its members without looking at
// them, and costs nothing when that outcome is the same as last time.
#include <array>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class Renderer;
class StaticBatch;
class Transform;

class RenderSystem : public WorldSystem {
public:
    using DrawHook = std::function<void(Camera&)>;

    RenderSystem();

    // Called for each camera between its OnPreRender and OnPostRender; null by default.
    void SetDrawHook(DrawHook hook) { drawHook_ = std::move(hook); }
    const DrawHook& drawHook() const { return drawHook_; }
    // The camera being drawn (between OnPreRender and OnPostRender), else null.
    Camera* currentCamera() const { return current_; }

    void Animate(float dt) override;
    void Render() override;

    // The visibility pass alone (tests, and Render's first step).
    void UpdateVisibility();
    // Creates the current world's system if needed (components call it when made).
    static void Ensure();

private:
    DrawHook drawHook_;
    Camera* current_ = nullptr;
    // Kept between frames so that steady frames build no containers.
    struct View {
        std::array<Plane, 6> planes;
        int mask;
    };
    std::vector<View> views_;
    struct Change {
        Ref<Renderer> renderer;
        uint64_t serial;
        bool visible;
    };
    std::vector<Change> changes_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Camera*> cameraScratch_;

    // A renderer that can be seen (enabled, on an active object, alive), its layer bit,
    // and for mesh renderers the bounds for the world version and mesh epoch they were
    // taken at (a mesh renderer's bounds depend on nothing else while the lists stand).
    struct Entry {
        Renderer* renderer;
        const Transform* transform;
        int bit;
        bool cacheBounds;
        uint8_t plane = 0;  // the plane that rejected it last: tried first
        uint64_t worldVersion = 0;
        uint64_t meshEpoch = 0;
        uint64_t boxVersion = 0;  // the world version its group's box was built with
        Bounds bounds;
    };
    const Bounds& BoundsOf(Entry& e);
    bool InView(const std::array<Plane, 6>& planes, const Bounds& b, uint8_t& hint) const;
    // The members of one static batch, or the other mesh renderers under one root,
    // tested through one box.
    struct Group {
        Ref<StaticBatch> batch;
        Ref<GameObject> root;  // set for a root's group (no batch)
        uint8_t plane = 0;     // the plane that put the box wholly outside last: tried first
        // Passes left that test the members one by one without a box: a box rebuilt
        // because members moved, and across the view anyway, is likely to be so again.
        uint8_t skipBox = 0;
        std::vector<Entry> members;
        int layers = 0;
        Bounds box;
        bool boxValid = false;
        uint64_t subtreeVersion = 0;
        uint64_t meshEpoch = 0;
        // What the members' visibility is, as the last pass left it.
        enum class State : uint8_t { Unknown, Hidden, Shown, Mixed } state = State::Unknown;
    };
    void RebuildLists(std::vector<Change>& changes);
    void Decide(Entry& e, int anyMask, std::vector<Change>& changes);
    void CullGroup(Group& g, int anyMask, std::vector<Change>& changes);
    // The group a renderer joins, found or made while the lists are rebuilt.
    Group& GroupFor(StaticBatch* batch, GameObject* root);
    std::vector<Entry> loose_;
    std::vector<Group> groups_;
    std::unordered_map<const void*, size_t> groupIndex_;  // by batch or root, while rebuilding
    uint64_t listStateStamp_ = 0;
    uint64_t listRegistryVersion_ = 0;
    bool listsValid_ = false;
};

}  // namespace engine
