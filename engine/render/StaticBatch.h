#pragma once
// Static geometry under one object (a road patch, a building) drawn as one mesh per
// material: the marked mesh renderers that keep their pose relative to this object are
// merged, in this object's space, when first drawn. The object itself may move (patches
// are parked and reused): the merged meshes move with it.
//
// A member leaves its batch, and is drawn on its own again, as soon as it moves relative
// to the batch's object, is disabled or deactivated, changes layer, mesh or material (or
// its material's parameters), or is destroyed; its group is merged again without it.
// Materials with the same parameters share one group. Transparent materials and meshes
// with several sub-meshes are never batched. A disabled batch draws nothing itself and
// leaves its members to draw on their own.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

class StaticBatch : public Behaviour {
public:
    StaticBatch();
    ~StaticBatch() override;

    // Marks a renderer in this object's subtree as static; merged on the next Refresh.
    // Ignored (with a log line) for a renderer outside the subtree or in another batch.
    void Add(MeshRenderer* renderer);

    struct Group {
        MaterialPtr material;  // the first member's
        uint64_t materialChange = 0;
        MeshPtr mesh;  // in this object's space
        int layer = 0;
        Bounds worldBounds;
        size_t members = 0;
        uint64_t drawnStamp = 0;  // for backends: the pass that drew it
    };
    // Checks every member (see above) and merges again the groups that changed. Backends
    // call it before each pass that draws.
    void Refresh();
    const std::vector<Group>& groups() const { return groups_; }
    std::vector<Group>& groups() { return groups_; }
    // This object's localToWorldMatrix (the merged meshes' model matrix).
    Matrix4x4 localToWorld() const;

    // Members the batch draws now (after the last Refresh), and how many are marked.
    size_t batchedCount() const;
    size_t memberCount() const { return members_.size(); }

    // The group that draws `renderer`, or null when it draws on its own: not a member,
    // left its batch, or the batch is not active and enabled.
    static Group* GroupOf(const MeshRenderer& renderer);

    // Every batch not yet freed, in creation order.
    static const std::vector<StaticBatch*>& All();

private:
    struct Member {
        Ref<MeshRenderer> renderer;
        MaterialPtr material;
        uint64_t materialChange = 0;
        std::weak_ptr<Mesh> mesh;
        uint64_t meshChange = 0;
        int layer = 0;
        Matrix4x4 relative{1.0f};  // member world = this object's world * relative
        uint64_t worldVersion = 0;
        int group = -1;  // kept after leaving: a member that left never joins again
        bool batched = false;
        bool tried = false;
    };
    bool StillFits(Member& m);
    bool Join(Member& m);
    void Merge(size_t group);
    void UpdateBounds();

    std::vector<Member> members_;
    std::vector<Group> groups_;
    std::vector<bool> dirty_;
    uint64_t rootVersion_ = 0;
};

}  // namespace engine
