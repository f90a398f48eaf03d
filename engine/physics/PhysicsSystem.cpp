#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateStamp.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshShapeData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// Two touching surfaces use the average, as the engine's default combine mode does.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

// A body at rest for Bullet's deactivation time (2 s) below these speeds sleeps.
constexpr float kLinearSleepSpeed = 0.1f;
constexpr float kAngularSleepSpeed = 0.1f;

bool HasGeometry(const ColliderShape& shape) {
    return shape.kind != ColliderShape::Kind::Mesh || shape.mesh;
}

// lossyScale is recomputed from matrices: ignore the last bits, or every turn of a
// parent would rebuild the shapes below it.
bool ScaleChanged(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f * std::max(1.0f, std::fabs(b[i])))
            return true;
    return false;
}

template <class F>
void CallSafely(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e.what());
    } catch (...) {
        Debug::LogException("unknown exception in a contact callback");
    }
}

// A body whose colliders are all satellites has an empty shape: it never pairs and no
// query expands it, so its box does not matter.
bool HasNoShape(const btCollisionObject& o) {
    return o.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE;
}

// Bullet recomputes every object's box each step. Static objects, satellites and
// kinematic bodies only move when the physics system places them, and it updates their
// boxes then; only dynamic bodies (moved by the step itself) need it here.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!o->isStaticOrKinematicObject() && !HasNoShape(*o))
                updateSingleAabb(o);
        }
    }
};

// Told of every proxy that is added, moved or removed, before the broadphase sees it
// (the ray cache drops what such a change may alter). A move that leaves the object's
// pose and shape as they were (Bullet refreshing a resting body's box) changes no query.
class WatchedBroadphase final : public btDbvtBroadphase {
public:
    void* context = nullptr;
    // proxy, its box before (nullptr when new) and after (nullptr when going)
    void (*onChange)(void*, btBroadphaseProxy*, const btVector3*, const btVector3*, const btVector3*,
                     const btVector3*) = nullptr;
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int group, int mask, btDispatcher* dispatcher) override {
        btBroadphaseProxy* proxy =
            btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
        if (onChange)
            onChange(context, proxy, nullptr, nullptr, &aabbMin, &aabbMax);
        return proxy;
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (onChange)
            onChange(context, proxy, &proxy->m_aabbMin, &proxy->m_aabbMax, nullptr, nullptr);
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        if (onChange)
            onChange(context, proxy, &proxy->m_aabbMin, &proxy->m_aabbMax, &aabbMin, &aabbMax);
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    }
};

}  // namespace

struct BodyRec;
struct ColliderRec;

// What a Bullet object stands for (its user pointer).
struct ObjectInfo {
    enum class Kind { Static, Body, Satellite };
    Kind kind = Kind::Static;
    ColliderRec* collider = nullptr;  // Static, Satellite
    BodyRec* body = nullptr;          // Body, Satellite
    // The pose the ray cache last heard of, and whether the shape changed since (a
    // compound's child moved).
    bool poseHeard = false;
    bool shapeChanged = false;
    btTransform heardPose = btTransform::getIdentity();
};

struct ColliderRec {
    Ref<Collider> ref;
    const Collider* raw = nullptr;  // the collider: the record goes (Unregister) before it does
    // The collider's transform: a component keeps its object, and the record goes
    // (Unregister) before the collider does.
    const Transform* transform = nullptr;
    uint64_t serial = 0;  // registration order: every ordering uses it
    bool live = false;              // enabled and active in the hierarchy
    bool present = false;           // live and with geometry
    BodyRec* owner = nullptr;       // wanted owner (nearest body), none when static
    bool staticDirty = false;

    // What Bullet has now.
    bool built = false;
    BodyRec* builtOwner = nullptr;
    uint32_t builtVersion = 0;
    int builtLayer = 0;
    bool builtTrigger = false;
    Vector3 builtScale{1};
    std::shared_ptr<const MeshShapeData> builtMesh;  // keeps the BVH alive
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and satellites
    int childIndex = -1;                        // in the owner's compound
    btTransform localToBody = btTransform::getIdentity();
    ObjectInfo info;
    uint64_t stamp = 0;
    // For a collider of a body: the body transform's world version when `stamp` was
    // taken (0: unknown). Both advance together while only the body or something above
    // it moves, so equal advances mean the offset to the body stands.
    uint64_t bodyStamp = 0;

    // The shape in world space for the exact query tests, and the transform's world
    // version and the shape version it was made from.
    ShapeGeometry geometry;
    uint64_t geometryVersion = 0;
    uint32_t geometryShapeVersion = 0;
    bool geometryValid = false;

    // Which contact callbacks the components that hear this collider declare, as of a
    // state stamp (components and parents change only with it).
    uint16_t receiverBits = 0;
    uint64_t receiverStamp = 0;
};

// Solid convex colliders of a body form its compound; its triggers and mesh colliders
// ("satellites") are separate objects that follow it, so that a trigger never pushes
// and a concave mesh never has to be simulated.
struct BodyRec {
    Ref<Rigidbody> ref;
    const Rigidbody* raw = nullptr;
    uint64_t serial = 0;
    bool dirty = true;

    bool built = false;
    bool builtKinematic = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> children;
    std::vector<ColliderRec*> satellites;
    ObjectInfo info;
    uint64_t stamp = 0;
    bool writeBack = false;         // a pending move was applied: the transform follows after the step
    btTransform transformPose = btTransform::getIdentity();  // of the transform at `stamp`
    btTransform satellitesAt = btTransform::getIdentity();   // the body pose the satellites were placed at
    // The subtree version of the body's transform when its poses were last brought in
    // line: its colliders are all in that subtree, so while it stands none of them moved.
    uint64_t subtreeSynced = 0;
    Vector3 velocityBeforeStep{0};  // contacts report the velocity with which bodies met
};

struct ContactPointData {
    Vector3 point;
    Vector3 normalTowardsFirst;
    float separation;
};

struct PairState {
    Ref<Collider> a, b;  // a registered first
    uint32_t epochA = 0, epochB = 0;
    bool trigger = false;
};

struct ContactEvent {
    enum class Type { Enter, Stay, Exit };
    Type type = Type::Enter;
    bool trigger = false;
    Ref<Collider> a, b;
    uint32_t epochA = 0, epochB = 0;
    // Its points: [pointsBegin, pointsBegin + pointsCount) of the step's point list.
    size_t pointsBegin = 0, pointsCount = 0;
    Vector3 velocityA{0}, velocityB{0};
};

using PairKey = std::pair<uint64_t, uint64_t>;

struct PairEntry {
    PairKey key;
    PairState state;
};

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms, 4 MB
// cleared when each world is made (a scene load); a scene has a few dozen touching
// pairs, and past the pools Bullet allocates one by one with the same results.
static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsSystem::Impl : btOverlapFilterCallback {
    PhysicsSystem* owner = nullptr;
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    WatchedBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderRec>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyRec>> bodies;         // registration order
    std::unordered_map<const Collider*, ColliderRec*> colliderIndex;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex;
    uint64_t nextSerial = 1;
    bool structureDirty = true;
    bool rebuildAll = false;
    // What the last query sync saw: while no pose, object state or collider changed
    // since, the next query finds Bullet in line and skips the sync.
    bool querySynced = false;
    uint64_t queryPoseStamp = 0;
    // Kinematic bodies that the last query sync's filter could not see were left where
    // they were; a query that may see more syncs again.
    bool queryDeferred = false;
    int queryDeferredMask = 0;
    bool queryDeferredTriggers = false;
    // The state stamp the structure was last brought in line at, and how often it was.
    bool structureSynced = false;
    uint64_t structureStamp = 0;
    uint64_t structureSyncs = 0;
    // Built static colliders (Statics()), and the pose stamp of their last check.
    std::vector<ColliderRec*> statics;
    bool staticsDirty = true;
    uint64_t staticsPoseStamp = 0;
    // The statics by parent (a root one by itself): a parent whose subtree version
    // stands has no static under it that moved. Checked again after a structure sync
    // (reparenting bumps the state stamp).
    struct StaticGroup {
        const Transform* key = nullptr;
        uint64_t subtreeSynced = 0;
        size_t begin = 0, end = 0;  // in groupedStatics
    };
    std::vector<ColliderRec*> groupedStatics;
    std::vector<StaticGroup> staticGroups;
    uint64_t groupsStructureSyncs = ~0ull;
    std::vector<Ref<Collider>> meshColliders;  // their meshes can change in place
    uint32_t layerCollides[32];

    std::vector<PairEntry> pairs;  // touching pairs after the last step, by key

    // The contact pass's lists, kept between steps so a steady step allocates nothing.
    struct TouchPoint {
        PairKey key;
        size_t seq;
        ColliderRec* a;
        ColliderRec* b;
        bool trigger;
        ContactPointData data;
    };
    struct Touch {
        PairKey key;
        ColliderRec* a;
        ColliderRec* b;
        bool trigger;
        size_t pointsBegin, pointsCount;
    };
    std::vector<TouchPoint> touchPoints;
    std::vector<Touch> touches;
    std::vector<ContactPointData> stepPoints;
    std::vector<ContactEvent> stepEvents, enterEvents, stayEvents;
    std::vector<PairEntry> nextPairs;
    std::vector<Ref<Component>> receiverScratch;

    const PairEntry* FindPair(const PairKey& key) const {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const PairEntry& p, const PairKey& k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? &*it : nullptr;
    }

    // ---- ray cache ----------------------------------------------------------
    // A nearest-hit ray asked again with the same origin, direction, length and filter
    // (a parked car's ground rays, every step) gets the answer it got last time while
    // nothing it could meet changed: no structure sync since, and no Bullet box added,
    // moved or removed that touches the ray's box. A query syncs before it looks here,
    // so every move it would see has gone through the broadphase by then. Only rays
    // asked twice are kept, so that rays that change every time do not churn it.
    struct RayKey {
        Vector3 origin{0}, direction{0};
        float maxDistance = 0;
        int layerMask = 0;
        bool triggers = false, backfaces = false;
        bool operator==(const RayKey&) const = default;
    };
    static uint64_t HashOf(const RayKey& k) {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint32_t v) { h = (h ^ v) * 1099511628211ull; };
        auto bits = [](float f) {
            uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return u;
        };
        for (int i = 0; i < 3; ++i) {
            mix(bits(k.origin[i]));
            mix(bits(k.direction[i]));
        }
        mix(bits(k.maxDistance));
        mix(static_cast<uint32_t>(k.layerMask));
        mix((k.triggers ? 1u : 0u) | (k.backfaces ? 2u : 0u));
        return h;
    }
    struct CachedRay {
        bool valid = false;
        uint64_t hash = 0;
        RayKey key;
        uint64_t structureSyncs = 0;
        btVector3 boxMin, boxMax;
        bool found = false;
        RaycastHit hit;
        uint64_t lastUse = 0;
    };
    static constexpr size_t kCachedRays = 16;
    static constexpr size_t kRaysSeen = 32;
    CachedRay cachedRays[kCachedRays];
    uint64_t raysSeen[kRaysSeen] = {};
    size_t nextSeen = 0;
    uint64_t rayUses = 0;
    bool anyCachedRay = false;
    btVector3 cachedRaysMin{0, 0, 0}, cachedRaysMax{0, 0, 0};  // around every valid entry

    void RefreshCachedRayBox() {
        anyCachedRay = false;
        for (const CachedRay& c : cachedRays) {
            if (!c.valid)
                continue;
            if (!anyCachedRay) {
                cachedRaysMin = c.boxMin;
                cachedRaysMax = c.boxMax;
                anyCachedRay = true;
            } else {
                cachedRaysMin.setMin(c.boxMin);
                cachedRaysMax.setMax(c.boxMax);
            }
        }
    }

    static void ProxyChanged(void* context, btBroadphaseProxy* proxy, const btVector3* oldMin,
                             const btVector3* oldMax, const btVector3* newMin, const btVector3* newMax) {
        Impl& w = *static_cast<Impl*>(context);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* info = object ? static_cast<ObjectInfo*>(object->getUserPointer()) : nullptr;
        if (info && oldMin && newMin) {
            if (info->poseHeard && !info->shapeChanged && SamePose(info->heardPose, object->getWorldTransform()))
                return;
        }
        if (info) {
            info->poseHeard = newMin != nullptr;
            info->shapeChanged = false;
            info->heardPose = object->getWorldTransform();
        }
        if (oldMin)
            w.BoxChanged(*oldMin, *oldMax);
        if (newMin)
            w.BoxChanged(*newMin, *newMax);
    }

    void BoxChanged(const btVector3& boxMin, const btVector3& boxMax) {
        if (!anyCachedRay || !TestAabbAgainstAabb2(boxMin, boxMax, cachedRaysMin, cachedRaysMax))
            return;
        for (CachedRay& c : cachedRays)
            if (c.valid && TestAabbAgainstAabb2(boxMin, boxMax, c.boxMin, c.boxMax))
                c.valid = false;
        RefreshCachedRayBox();
    }

    CachedRay* FindCachedRay(const RayKey& key, uint64_t hash) {
        for (CachedRay& c : cachedRays)
            if (c.valid && c.hash == hash && c.structureSyncs == structureSyncs && c.key == key)
                return &c;
        return nullptr;
    }

    void KeepRay(const RayKey& key, uint64_t hash, const btVector3& from, const btVector3& to,
                 const std::vector<RaycastHit>& hits) {
        bool seen = false;
        for (uint64_t h : raysSeen)
            seen = seen || h == hash;
        if (!seen) {
            raysSeen[nextSeen] = hash;
            nextSeen = (nextSeen + 1) % kRaysSeen;
            return;
        }
        CachedRay* slot = &cachedRays[0];
        for (CachedRay& c : cachedRays) {
            if (!c.valid || c.structureSyncs != structureSyncs) {
                slot = &c;
                break;
            }
            if (c.lastUse < slot->lastUse)
                slot = &c;
        }
        slot->valid = true;
        slot->hash = hash;
        slot->key = key;
        slot->structureSyncs = structureSyncs;
        slot->boxMin = from;
        slot->boxMin.setMin(to);
        slot->boxMax = from;
        slot->boxMax.setMax(to);
        slot->found = !hits.empty();
        slot->hit = slot->found ? hits.front() : RaycastHit{};
        slot->lastUse = ++rayUses;
        RefreshCachedRayBox();
    }

    Impl() {
        broadphase.context = this;
        broadphase.onChange = &Impl::ProxyChanged;
        for (uint32_t& m : layerCollides) m = ~0u;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
        world.setGravity(btVector3(0, 0, 0));  // per body, as useGravity says
        world.setForceUpdateAllAabbs(false);
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        gCalculateCombinedFrictionCallback = &AverageFriction;
    }

    ~Impl() override {
        broadphase.onChange = nullptr;  // the cache goes before the broadphase
        for (auto& b : bodies) TearDownBody(*b);
        for (auto& c : colliders) TearDownStatic(*c);
    }

    // ---- filtering ----------------------------------------------------------

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31)
            return true;
        return (layerCollides[a] >> b) & 1u;
    }

    // Whether two built colliders may report contacts: layers collide, not parts of one
    // body, and a trigger pair has a body on some side, a solid pair a dynamic one.
    bool PairAllowed(const ColliderRec& a, const ColliderRec& b) const {
        if (!LayersCollide(a.builtLayer, b.builtLayer))
            return false;
        BodyRec* ba = a.builtOwner;
        BodyRec* bb = b.builtOwner;
        if (ba && ba == bb)
            return false;
        if (a.builtTrigger || b.builtTrigger)
            return ba || bb;
        auto dynamic = [](const BodyRec* r) { return r && !r->builtKinematic; };
        return dynamic(ba) || dynamic(bb);
    }

    template <class F>
    static bool AnyCollider(const ObjectInfo& info, F&& f) {
        if (info.kind == ObjectInfo::Kind::Body) {
            for (ColliderRec* c : info.body->children)
                if (f(*c))
                    return true;
            return false;
        }
        return info.collider && f(*info.collider);
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
        auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
        if (!i0 || !i1)
            return false;
        if (i0->body && i0->body == i1->body)
            return false;
        return AnyCollider(*i0, [&](const ColliderRec& a) {
            return AnyCollider(*i1, [&](const ColliderRec& b) { return PairAllowed(a, b); });
        });
    }

    // ---- registration -------------------------------------------------------

    ColliderRec* Find(const Collider* c) const {
        auto it = colliderIndex.find(c);
        return it == colliderIndex.end() ? nullptr : it->second;
    }
    BodyRec* Find(const Rigidbody* b) const {
        auto it = bodyIndex.find(b);
        return it == bodyIndex.end() ? nullptr : it->second;
    }

    BodyRec* RegisterBody(Rigidbody* rb) {
        if (BodyRec* existing = Find(rb))
            return existing;
        auto rec = std::make_unique<BodyRec>();
        rec->ref = rb;
        rec->raw = rb;
        rec->serial = nextSerial++;
        rec->info.kind = ObjectInfo::Kind::Body;
        rec->info.body = rec.get();
        BodyRec* raw = rec.get();
        bodies.push_back(std::move(rec));
        bodyIndex[rb] = raw;
        structureDirty = true;
        return raw;
    }

    void DropPairs(ColliderRec& rec) {
        if (Collider* c = rec.ref.Get())
            ++c->contactEpoch_;
        std::erase_if(pairs, [&](const PairEntry& p) {
            return p.key.first == rec.serial || p.key.second == rec.serial;
        });
    }

    void RefreshLiveness() {
        for (auto& rec : colliders) {
            Collider* c = rec->ref.Get();
            bool live = c && !c->IsDestroying() && c->isActiveAndEnabled();
            if (rec->live && !live)
                DropPairs(*rec);
            rec->live = live;
        }
    }

    // ---- building -----------------------------------------------------------

    BodyRec* FindOwner(Collider* c) {
        for (Transform* t = c->transform(); t; t = t->parent()) {
            if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) {
                if (rb->IsDestroying())
                    continue;
                return RegisterBody(rb);
            }
        }
        return nullptr;
    }

    // The shape at the collider's current scale, and its world pose.
    static std::unique_ptr<btCollisionShape> CreateShape(const Collider& c, btTransform& pose) {
        const ColliderShape& s = c.shape();
        const Transform& t = *c.transform();
        ShapeGeometry g = ShapeGeometry::FromTransform(s, t);
        pose = Pose(g.center, g.rotation);
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
                // Bullet keeps the margin inside the box: thin boxes need a thinner one.
                float smallest = std::min(g.halfExtents.x, std::min(g.halfExtents.y, g.halfExtents.z));
                box->setMargin(std::min(0.04f, smallest));
                return box;
            }
            case ColliderShape::Kind::Sphere:
                return std::make_unique<btSphereShape>(g.radius);
            case ColliderShape::Kind::Capsule: {
                float segment = glm::length(g.p1 - g.p0);
                if (segment < 1e-6f)
                    return std::make_unique<btSphereShape>(g.radius);
                switch (std::clamp(s.direction, 0, 2)) {
                    case 0:
                        return std::make_unique<btCapsuleShapeX>(g.radius, segment);
                    case 2:
                        return std::make_unique<btCapsuleShapeZ>(g.radius, segment);
                    default:
                        return std::make_unique<btCapsuleShape>(g.radius, segment);
                }
            }
            case ColliderShape::Kind::Mesh: {
                pose = Pose(t.position(), t.rotation());
                return std::make_unique<btScaledBvhTriangleMeshShape>(s.mesh->bvh.get(),
                                                                      ToBt(t.lossyScale()));
            }
        }
        return nullptr;
    }

    // Broadphase filter bits of a proxy, for queries to drop it at the leaf: the group
    // holds the layers of its solid colliders, the mask those of its triggers. Pairs
    // ignore them (the overlap filter above decides), so both fields are free for this.
    struct FilterBits {
        uint32_t solid = 0, triggers = 0;
        void Add(int layer, bool trigger) {
            if (layer < 0 || layer > 31)
                return;
            (trigger ? triggers : solid) |= 1u << layer;
        }
        int Group() const { return static_cast<int>(solid); }
        int Mask() const { return static_cast<int>(triggers); }
    };
    static FilterBits BitsOf(const Collider& c) {
        FilterBits bits;
        bits.Add(c.gameObject()->layer(), c.isTrigger());
        return bits;
    }
    // Whether a query with this mask and trigger setting may accept a collider behind
    // the proxy (the exact check, Accepts, follows for those kept).
    static bool MayAccept(const btBroadphaseProxy& proxy, uint32_t layerMask, bool hitTriggers) {
        uint32_t layers = static_cast<uint32_t>(proxy.m_collisionFilterGroup);
        if (hitTriggers)
            layers |= static_cast<uint32_t>(proxy.m_collisionFilterMask);
        return (layers & layerMask) != 0;
    }

    static void ApplyMaterial(btCollisionObject& o, const Collider& c) {
        o.setFriction(c.material().dynamicFriction);
        o.setRestitution(c.material().bounciness);
    }

    static void MarkBuilt(ColliderRec& rec, const Collider& c, BodyRec* owner) {
        rec.built = true;
        rec.builtOwner = owner;
        rec.builtVersion = c.shapeVersion_;
        rec.builtLayer = c.gameObject()->layer();
        rec.builtTrigger = c.isTrigger();
        rec.builtScale = c.transform()->lossyScale();
        rec.builtMesh = c.shape().mesh;
        rec.stamp = c.transform()->worldVersion();
        rec.bodyStamp = owner ? owner->raw->transform()->worldVersion() : 0;
    }

    void TearDownStatic(ColliderRec& rec) {
        if (!rec.built || rec.builtOwner)
            return;
        world.removeCollisionObject(rec.object.get());
        rec.object.reset();
        rec.shape.reset();
        rec.builtMesh.reset();
        rec.built = false;
        staticsDirty = true;
    }

    void TearDownBody(BodyRec& b) {
        if (!b.built)
            return;
        for (ColliderRec* s : b.satellites) {
            world.removeCollisionObject(s->object.get());
            s->object.reset();
        }
        if (b.body)
            world.removeRigidBody(b.body.get());
        b.body.reset();
        b.compound.reset();
        b.empty.reset();
        for (ColliderRec* c : b.children) c->childIndex = -1;
        for (auto* list : {&b.children, &b.satellites}) {
            for (ColliderRec* c : *list) {
                c->shape.reset();
                c->builtMesh.reset();
                c->built = false;
                c->builtOwner = nullptr;
            }
            list->clear();
        }
        b.built = false;
    }

    void BuildStatic(ColliderRec& rec) {
        Collider& c = *rec.ref.Get();
        btTransform pose;
        rec.shape = CreateShape(c, pose);
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setCollisionShape(rec.shape.get());
        rec.object->setWorldTransform(pose);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        ApplyMaterial(*rec.object, c);
        rec.info = {ObjectInfo::Kind::Static, &rec, nullptr};
        rec.object->setUserPointer(&rec.info);
        MarkBuilt(rec, c, nullptr);
        const FilterBits bits = BitsOf(c);
        world.addCollisionObject(rec.object.get(), bits.Group(), bits.Mask());
        staticsDirty = true;
    }

    void ApplyBodySettings(BodyRec& b, Rigidbody& rb) {
        btRigidBody& body = *b.body;
        btVector3 linear(1, 1, 1), angular(1, 1, 1);
        const int f = rb.constraints_;
        if (f & FreezePositionX)
            linear.setX(0);
        if (f & FreezePositionY)
            linear.setY(0);
        if (f & FreezePositionZ)
            linear.setZ(0);
        if (f & FreezeRotationX)
            angular.setX(0);
        if (f & FreezeRotationY)
            angular.setY(0);
        if (f & FreezeRotationZ)
            angular.setZ(0);
        if (rb.maxAngularVelocity_ <= 0)
            angular.setZero();
        body.setLinearFactor(linear);
        body.setAngularFactor(angular);
        if (!b.builtKinematic && rb.massDirty_) {
            btVector3 inertia(0, 0, 0);
            if (!b.children.empty())
                b.compound->calculateLocalInertia(rb.mass_, inertia);
            body.setMassProps(rb.mass_, inertia);
            body.updateInertiaTensor();
        }
        rb.massDirty_ = false;
        body.setGravity(rb.useGravity_ && !b.builtKinematic ? ToBt(owner->gravity) : btVector3(0, 0, 0));
    }

    void BuildBody(BodyRec& b) {
        Rigidbody& rb = *b.ref.Get();
        Transform& bt = *rb.transform();
        const btTransform bodyPose = Pose(bt.position(), bt.rotation());
        const btTransform toBody = bodyPose.inverse();
        b.compound = std::make_unique<btCompoundShape>(true);
        const Collider* first = nullptr;
        FilterBits bodyBits;
        for (auto& recPtr : colliders) {
            ColliderRec& rec = *recPtr;
            if (!rec.present || rec.owner != &b)
                continue;
            Collider& c = *rec.ref.Get();
            btTransform pose;
            rec.shape = CreateShape(c, pose);
            rec.localToBody = toBody * pose;
            if (c.isTrigger() || c.shape().kind == ColliderShape::Kind::Mesh) {
                rec.object = std::make_unique<btCollisionObject>();
                rec.object->setCollisionShape(rec.shape.get());
                rec.object->setWorldTransform(pose);
                int flags = btCollisionObject::CF_STATIC_OBJECT;
                if (c.isTrigger())
                    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                rec.object->setCollisionFlags(flags);
                ApplyMaterial(*rec.object, c);
                rec.info = {ObjectInfo::Kind::Satellite, &rec, &b};
                rec.object->setUserPointer(&rec.info);
                b.satellites.push_back(&rec);
            } else {
                rec.childIndex = b.compound->getNumChildShapes();
                b.compound->addChildShape(rec.localToBody, rec.shape.get());
                b.children.push_back(&rec);
                bodyBits.Add(c.gameObject()->layer(), c.isTrigger());
                if (!first)
                    first = &c;
            }
            MarkBuilt(rec, c, &b);
        }
        b.builtKinematic = rb.isKinematic_;
        btCollisionShape* shape = b.compound.get();
        if (b.children.empty()) {
            b.empty = std::make_unique<btEmptyShape>();
            shape = b.empty.get();
        }
        const float mass = b.builtKinematic ? 0.0f : rb.mass_;
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && !b.children.empty())
            b.compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = bodyPose;
        info.m_linearDamping = 0;  // drag is applied by us, the engine's way
        info.m_angularDamping = 0;
        info.m_linearSleepingThreshold = kLinearSleepSpeed;
        info.m_angularSleepingThreshold = kAngularSleepSpeed;
        info.m_friction = first ? first->material().dynamicFriction : PhysicMaterial{}.dynamicFriction;
        info.m_restitution = first ? first->material().bounciness : 0.0f;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.builtKinematic) {
            // Mass 0 made it static; a kinematic body must stay in the moving set so that
            // Bullet derives its velocity from its moves.
            b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        b.body->setUserPointer(&b.info);
        world.addRigidBody(b.body.get(), bodyBits.Group(), bodyBits.Mask());
        rb.massDirty_ = false;
        ApplyBodySettings(b, rb);
        if (!b.builtKinematic) {
            b.body->setLinearVelocity(ToBt(rb.velocity_));
            b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
        }
        if (rb.sleepRequested_ && !b.builtKinematic) {
            b.body->setActivationState(ISLAND_SLEEPING);
            rb.sleepRequested_ = false;
        }
        for (ColliderRec* s : b.satellites) {
            const FilterBits bits = BitsOf(*s->raw);
            world.addCollisionObject(s->object.get(), bits.Group(), bits.Mask());
        }
        b.stamp = bt.worldVersion();
        b.transformPose = bodyPose;
        // Placed from their own transforms so far: the next pass places them from the body.
        b.satellitesAt.setOrigin(btVector3(NAN, NAN, NAN));
        b.built = true;
    }

    // Brings Bullet's objects in line with the components: who is live, which body each
    // collider belongs to, triggers, layers, shapes and scales. Only what changed is rebuilt.
    void SyncStructure() {
        RefreshLiveness();
        const bool resolveOwners = structureDirty;
        structureDirty = false;
        meshColliders.clear();
        if (rebuildAll) {
            rebuildAll = false;
            for (auto& b : bodies) b->dirty = true;
            for (auto& c : colliders) c->staticDirty = true;
        }
        for (auto& recPtr : colliders) {
            ColliderRec& rec = *recPtr;
            Collider* c = rec.ref.Get();
            if (!c)
                continue;
            if (c->shape().kind == ColliderShape::Kind::Mesh)
                meshColliders.emplace_back(c);
            if (rec.live)
                c->RefreshShape();
            rec.present = rec.live && HasGeometry(c->shape());
            const Transform* t = c->transform();
            const uint64_t stamp = t->worldVersion();
            // A scale below ScaleChanged's notice still moves offsets: work them out again.
            if (stamp != rec.stamp)
                rec.bodyStamp = 0;
            if (!rec.present)
                rec.owner = nullptr;
            else if (resolveOwners || !rec.built || stamp != rec.stamp)
                rec.owner = FindOwner(c);
            bool changed = rec.present != rec.built;
            if (!changed && rec.present) {
                changed = rec.owner != rec.builtOwner || c->gameObject()->layer() != rec.builtLayer ||
                          c->isTrigger() != rec.builtTrigger || c->shapeVersion_ != rec.builtVersion ||
                          c->shape().mesh != rec.builtMesh ||
                          (stamp != rec.stamp && ScaleChanged(t->lossyScale(), rec.builtScale));
            }
            if (!changed)
                continue;
            if (rec.built) {
                if (rec.builtOwner)
                    rec.builtOwner->dirty = true;
                else
                    rec.staticDirty = true;
            }
            if (rec.present) {
                if (rec.owner)
                    rec.owner->dirty = true;
                else
                    rec.staticDirty = true;
            }
        }
        for (auto& b : bodies) {
            Rigidbody* rb = b->ref.Get();
            const bool live = rb && !rb->IsDestroying() && rb->gameObject()->activeInHierarchy();
            if (live != b->built || (live && rb->isKinematic_ != b->builtKinematic))
                b->dirty = true;
        }
        for (auto& b : bodies)
            if (b->dirty)
                TearDownBody(*b);
        for (auto& c : colliders)
            if (c->staticDirty)
                TearDownStatic(*c);
        for (auto& b : bodies) {
            if (!b->dirty)
                continue;
            b->dirty = false;
            Rigidbody* rb = b->ref.Get();
            if (rb && !rb->IsDestroying() && rb->gameObject()->activeInHierarchy())
                BuildBody(*b);
        }
        for (auto& c : colliders) {
            if (!c->staticDirty)
                continue;
            c->staticDirty = false;
            if (c->present && !c->owner && !c->built)
                BuildStatic(*c);
        }
    }

    // The structure depends only on what bumps the state stamp (activation, enabled flags,
    // components, parents, scales, layers, shapes) and on the dirty flags: while none of
    // that changed, it is in line. A mesh edited in place re-cooks here, which bumps it.
    void SyncStructureIfNeeded() {
        if (structureSynced && !structureDirty && !rebuildAll && structureStamp == detail::StateStamp()) {
            for (const Ref<Collider>& ref : meshColliders)
                if (Collider* c = ref.Get())
                    c->RefreshShape();
            if (structureStamp == detail::StateStamp())
                return;
        }
        structureStamp = detail::StateStamp();
        structureSynced = true;
        ++structureSyncs;
        SyncStructure();
    }

    // Queries see every change made before them, but a run of queries with nothing
    // changed between them syncs once (again only for one that may see what was left).
    void SyncForQuery(int layerMask, bool triggers) {
        const uint64_t syncsBefore = structureSyncs;
        SyncStructureIfNeeded();
        if (querySynced && structureSyncs == syncsBefore && queryPoseStamp == Transform::anyChangeStamp()) {
            if (!queryDeferred)
                return;
            if ((layerMask & ~queryDeferredMask) == 0 && (!triggers || queryDeferredTriggers))
                return;
        }
        queryPoseStamp = Transform::anyChangeStamp();
        const PoseView view{PoseView::Kind::Query, layerMask, triggers};
        queryDeferred = SyncPoses(false, 0, &view);
        queryDeferredMask = layerMask;
        queryDeferredTriggers = triggers;
        querySynced = true;
    }

    // Who looks at the poses a sync brings in line: a step's contacts, or a query with a
    // layer mask and trigger setting.
    struct PoseView {
        enum class Kind { Step, Query };
        Kind kind;
        int layerMask;
        bool triggers;
    };

    // A kinematic body none of whose colliders the view can see may stay where it is
    // until one can: its place changes no contact (its layers collide with none) or
    // query result (the query's filter drops each of its colliders). Moving it later
    // gives Bullet the same pose; only its derived speed spans the steps it skipped.
    bool Unseen(const BodyRec& b, const PoseView& view) const {
        if (b.children.empty() && b.satellites.empty())
            return false;  // nothing to see, and cheap to move
        auto seen = [&](const ColliderRec& rec) {
            if (view.kind == PoseView::Kind::Query)
                return Accepts(rec, view.layerMask, view.triggers);
            return rec.builtLayer < 0 || rec.builtLayer > 31 || layerCollides[rec.builtLayer] != 0;
        };
        for (const ColliderRec* rec : b.children)
            if (seen(*rec))
                return false;
        for (const ColliderRec* rec : b.satellites)
            if (seen(*rec))
                return false;
        return true;
    }

    // Built static colliders in registration order, the ones SyncPoses checks.
    const std::vector<ColliderRec*>& Statics() {
        if (staticsDirty) {
            staticsDirty = false;
            statics.clear();
            for (auto& c : colliders)
                if (c->built && !c->builtOwner)
                    statics.push_back(c.get());
            staticsPoseStamp = 0;
            groupedStatics.clear();
            staticGroups.clear();
        }
        return statics;
    }

    static const Transform* GroupKey(const ColliderRec& rec) {
        const Transform* parent = rec.transform->parent();
        return parent ? parent : rec.transform;
    }

    // Statics() grouped by GroupKey, in registration order within a group.
    void RefreshStaticGroups(const std::vector<ColliderRec*>& list) {
        if (groupsStructureSyncs == structureSyncs && !staticGroups.empty() == !list.empty() &&
            groupedStatics.size() == list.size())
            return;
        bool same = groupedStatics.size() == list.size();
        for (size_t g = 0; same && g < staticGroups.size(); ++g)
            for (size_t i = staticGroups[g].begin; same && i < staticGroups[g].end; ++i)
                same = GroupKey(*groupedStatics[i]) == staticGroups[g].key;
        groupsStructureSyncs = structureSyncs;
        if (same)
            return;
        groupedStatics.assign(list.begin(), list.end());
        std::stable_sort(groupedStatics.begin(), groupedStatics.end(),
                         [](const ColliderRec* a, const ColliderRec* b) { return GroupKey(*a) < GroupKey(*b); });
        staticGroups.clear();
        for (size_t i = 0; i < groupedStatics.size(); ++i) {
            const Transform* key = GroupKey(*groupedStatics[i]);
            if (staticGroups.empty() || staticGroups.back().key != key)
                staticGroups.push_back({key, 0, i, i});
            staticGroups.back().end = i + 1;
        }
    }

    // World pose of a collider's Bullet object: the shape's centre and rotation (a mesh
    // uses its transform's pose; the mesh shape carries the scale).
    static btTransform ObjectPose(const ColliderRec& rec) {
        const Transform& t = *rec.transform;
        if (rec.raw->shape().kind == ColliderShape::Kind::Mesh)
            return Pose(t.position(), t.rotation());
        ShapeGeometry g = ShapeGeometry::FromTransform(rec.raw->shape(), t);
        return Pose(g.center, g.rotation);
    }

    // Whether a collider of a body kept its offset to it since `stamp`: a move of the
    // body or of anything above it advances both versions by one, any other move (the
    // collider's own or of a node between them) only the collider's.
    static bool OffsetKept(const ColliderRec& rec, const Transform& bodyTransform) {
        return rec.bodyStamp != 0 &&
               rec.transform->worldVersion() - rec.stamp == bodyTransform.worldVersion() - rec.bodyStamp;
    }
    static void TakeStamps(ColliderRec& rec, const Transform& bodyTransform) {
        rec.stamp = rec.transform->worldVersion();
        rec.bodyStamp = bodyTransform.worldVersion();
    }

    // Satellites follow their body's pose; only those whose body or own offset moved
    // since they were placed are moved (and their boxes updated).
    void PlaceSatellites(BodyRec& b, bool offsetsChecked) {
        const btTransform& bodyPose = b.body->getWorldTransform();
        const bool bodyMoved = !SamePose(bodyPose, b.satellitesAt);
        b.satellitesAt = bodyPose;
        const Transform& bt = *b.raw->transform();
        for (ColliderRec* rec : b.satellites) {
            bool own = false;
            if (offsetsChecked && rec->transform->worldVersion() != rec->stamp) {
                own = !OffsetKept(*rec, bt);
                if (own)
                    rec->localToBody = b.transformPose.inverse() * ObjectPose(*rec);
                TakeStamps(*rec, bt);
            }
            if (!bodyMoved && !own)
                continue;
            rec->object->setWorldTransform(bodyPose * rec->localToBody);
            world.updateSingleAabb(rec->object.get());
        }
    }

    // Moves Bullet's objects to their transforms. With `step`, also applies pending
    // moves, velocities, forces and drag for the coming step of dt seconds. Only what
    // moved since the last sync is touched: each record keeps the world version of the
    // transform it was placed from. With a view, kinematic bodies it cannot see are left
    // for a later sync (returns whether any was).
    bool SyncPoses(bool step, float dt, const PoseView* view = nullptr) {
        bool deferred = false;
        for (auto& bPtr : bodies) {
            BodyRec& b = *bPtr;
            if (!b.built)
                continue;
            Rigidbody& rb = *b.ref.Get();
            Transform& bt = *rb.transform();
            btRigidBody& body = *b.body;
            // Between steps only transforms move a body and its colliders.
            if (!step && bt.subtreeVersion() == b.subtreeSynced)
                continue;
            const uint64_t stamp = bt.worldVersion();
            if (view && b.builtKinematic && !(step && (rb.pendingPosition_ || rb.pendingRotation_)) &&
                Unseen(b, *view)) {
                deferred = true;
                if (step)
                    ApplyBodySettings(b, rb);
                continue;
            }
            const bool transformMoved = stamp != b.stamp;
            if (transformMoved)
                b.transformPose = Pose(bt.position(), bt.rotation());
            bool moved = false;
            if (step && (rb.pendingPosition_ || rb.pendingRotation_)) {
                btTransform target = body.getWorldTransform();
                if (rb.pendingPosition_)
                    target.setOrigin(ToBt(*rb.pendingPosition_));
                if (rb.pendingRotation_)
                    target.setRotation(ToBt(*rb.pendingRotation_));
                // A kinematic move keeps the interpolation pose, so Bullet derives the
                // velocity with which the body pushes others; everything else teleports.
                body.setWorldTransform(target);
                if (!(b.builtKinematic && rb.pendingIsMove_))
                    body.setInterpolationWorldTransform(target);
                rb.pendingPosition_.reset();
                rb.pendingRotation_.reset();
                b.writeBack = true;
                moved = true;
            } else if (transformMoved) {
                body.setWorldTransform(b.transformPose);
                if (!b.builtKinematic)
                    body.setInterpolationWorldTransform(b.transformPose);
                moved = true;
            }
            b.stamp = stamp;

            // Colliders that moved relative to the body.
            bool childMoved = false;
            for (ColliderRec* rec : b.children) {
                const Transform& ct = *rec->transform;
                if (ct.worldVersion() == rec->stamp)
                    continue;
                // Worked out again even when kept: the compound's child pose takes the
                // rounding of each new body pose, and contacts follow it to the last bit.
                TakeStamps(*rec, bt);
                btTransform local = b.transformPose.inverse() * ObjectPose(*rec);
                if (SamePose(local, rec->localToBody))
                    continue;
                rec->localToBody = local;
                b.compound->updateChildTransform(rec->childIndex, local, false);
                childMoved = true;
            }
            if (childMoved) {
                b.compound->recalculateLocalAabb();
                b.info.shapeChanged = true;
            }
            PlaceSatellites(b, true);
            if (moved || childMoved) {
                body.activate(true);
                if (!b.children.empty())
                    world.updateSingleAabb(&body);
            }
            b.subtreeSynced = bt.subtreeVersion();
            if (!step)
                continue;

            ApplyBodySettings(b, rb);
            if (b.builtKinematic)
                continue;
            Vector3 v = rb.velocity_ + rb.pendingAcceleration_ * dt;
            Vector3 w = rb.angularVelocity_ + rb.pendingAngularAcceleration_ * dt;
            v *= 1.0f / (1.0f + dt * rb.drag_);
            w *= 1.0f / (1.0f + dt * rb.angularDrag_);
            float wLen = glm::length(w);
            if (wLen > rb.maxAngularVelocity_)
                w *= (wLen > 0 ? rb.maxAngularVelocity_ / wLen : 0.0f);
            v *= FromBt(body.getLinearFactor());
            w *= FromBt(body.getAngularFactor());
            const bool forces = rb.pendingAcceleration_ != Vec3::zero || rb.pendingTorque_ != Vec3::zero ||
                                rb.pendingTorqueImpulse_ != Vec3::zero ||
                                rb.pendingAngularAcceleration_ != Vec3::zero;
            rb.pendingAcceleration_ = Vec3::zero;
            rb.pendingAngularAcceleration_ = Vec3::zero;
            if (rb.wake_ || forces)
                body.activate(true);
            rb.wake_ = false;
            body.setLinearVelocity(ToBt(v));
            body.setAngularVelocity(ToBt(w));
            b.velocityBeforeStep = v;
            if (rb.pendingTorque_ != Vec3::zero)
                body.applyTorque(ToBt(rb.pendingTorque_));
            if (rb.pendingTorqueImpulse_ != Vec3::zero)
                body.applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
            rb.pendingTorque_ = Vec3::zero;
            rb.pendingTorqueImpulse_ = Vec3::zero;
            if (rb.sleepRequested_) {
                body.setActivationState(ISLAND_SLEEPING);
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                rb.sleepRequested_ = false;
            }
        }
        // Static colliders: none moved while no transform changed since the last pass.
        const std::vector<ColliderRec*>& list = Statics();
        if (staticsPoseStamp == Transform::anyChangeStamp())
            return deferred;
        staticsPoseStamp = Transform::anyChangeStamp();
        RefreshStaticGroups(list);
        for (StaticGroup& g : staticGroups) {
            const uint64_t subtree = g.key->subtreeVersion();
            if (subtree == g.subtreeSynced)
                continue;
            g.subtreeSynced = subtree;
            for (size_t i = g.begin; i < g.end; ++i) {
                ColliderRec& rec = *groupedStatics[i];
                const uint64_t version = rec.transform->worldVersion();
                if (version == rec.stamp)
                    continue;
                rec.stamp = version;
                rec.object->setWorldTransform(ObjectPose(rec));
                world.updateSingleAabb(rec.object.get());
            }
        }
        return deferred;
    }

    void WriteBack() {
        for (auto& bPtr : bodies) {
            BodyRec& b = *bPtr;
            if (!b.built)
                continue;
            Rigidbody& rb = *b.ref.Get();
            Transform& bt = *rb.transform();
            btRigidBody& body = *b.body;
            if (!b.builtKinematic) {
                rb.velocity_ = FromBt(body.getLinearVelocity());
                rb.angularVelocity_ = FromBt(body.getAngularVelocity());
            }
            const bool inLine = bt.subtreeVersion() == b.subtreeSynced;
            if (!b.builtKinematic ? (body.isActive() || b.writeBack) : b.writeBack) {
                const btTransform& pose = body.getWorldTransform();
                Vector3 p = FromBt(pose.getOrigin());
                Quaternion q = glm::normalize(FromBt(pose.getRotation()));
                if (p != bt.position() || q != bt.rotation()) {
                    bt.SetPositionAndRotation(p, q);
                    // Its colliders moved with it; their offsets did not change.
                    for (ColliderRec* rec : b.children) TakeStamps(*rec, bt);
                    for (ColliderRec* rec : b.satellites) TakeStamps(*rec, bt);
                    b.transformPose = Pose(bt.position(), bt.rotation());
                }
                b.stamp = bt.worldVersion();
            }
            b.writeBack = false;
            PlaceSatellites(b, false);
            if (body.isActive() && !b.children.empty())
                world.updateSingleAabb(&body);
            if (inLine)
                b.subtreeSynced = bt.subtreeVersion();
        }
    }

    // ---- contacts -----------------------------------------------------------

    static ColliderRec* Resolve(const ObjectInfo& info, int index) {
        if (info.kind != ObjectInfo::Kind::Body)
            return info.collider;
        const auto& children = info.body->children;
        if (index >= 0 && index < static_cast<int>(children.size()))
            return children[index];
        return children.size() == 1 ? children[0] : nullptr;
    }

    // Dynamic bodies: as they came into the step (the solver has stopped them since);
    // kinematic ones: the velocity of this step's move.
    static Vector3 VelocityOf(const ColliderRec& rec) {
        const BodyRec* b = rec.builtOwner;
        if (!b || !b->body)
            return Vec3::zero;
        return b->builtKinematic ? FromBt(b->body->getLinearVelocity()) : b->velocityBeforeStep;
    }

    // Fills stepEvents (exits, then enters, then stays, each by pair) and stepPoints.
    void CollectEvents() {
        touchPoints.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            auto* i0 = static_cast<const ObjectInfo*>(m->getBody0()->getUserPointer());
            auto* i1 = static_cast<const ObjectInfo*>(m->getBody1()->getUserPointer());
            if (!i0 || !i1)
                continue;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderRec* c0 = Resolve(*i0, pt.m_index0);
                ColliderRec* c1 = Resolve(*i1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1 || !c0->live || !c1->live)
                    continue;
                if (!PairAllowed(*c0, *c1))
                    continue;
                const bool trigger = c0->builtTrigger || c1->builtTrigger;
                // Triggers need a real overlap; solids count as touching within the offset.
                if (pt.getDistance() > (trigger ? 0.0f : owner->defaultContactOffset))
                    continue;
                const bool swap = c0->serial > c1->serial;
                // Bullet's normal points from body 1 towards body 0.
                Vector3 n = FromBt(pt.m_normalWorldOnB);
                Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                touchPoints.push_back({swap ? PairKey(c1->serial, c0->serial) : PairKey(c0->serial, c1->serial),
                                       touchPoints.size(), swap ? c1 : c0, swap ? c0 : c1, trigger,
                                       ContactPointData{point, swap ? -n : n, pt.getDistance()}});
            }
        }
        // By pair, each pair's points in the order Bullet gave them.
        std::sort(touchPoints.begin(), touchPoints.end(), [](const TouchPoint& x, const TouchPoint& y) {
            return x.key != y.key ? x.key < y.key : x.seq < y.seq;
        });
        touches.clear();
        stepPoints.clear();
        for (const TouchPoint& tp : touchPoints) {
            if (touches.empty() || touches.back().key != tp.key)
                touches.push_back({tp.key, tp.a, tp.b, tp.trigger, stepPoints.size(), 0});
            Touch& t = touches.back();
            t.a = tp.a;
            t.b = tp.b;
            t.trigger = tp.trigger;
            stepPoints.push_back(tp.data);
            ++t.pointsCount;
        }
        auto findTouch = [&](const PairKey& key) -> const Touch* {
            auto it = std::lower_bound(touches.begin(), touches.end(), key,
                                       [](const Touch& t, const PairKey& k) { return t.key < k; });
            return it != touches.end() && it->key == key ? &*it : nullptr;
        };

        stepEvents.clear();
        for (auto& [key, state] : pairs) {
            const Touch* touch = findTouch(key);
            if (touch && touch->trigger == state.trigger)
                continue;
            ContactEvent e;
            e.type = ContactEvent::Type::Exit;
            e.trigger = state.trigger;
            e.a = state.a;
            e.b = state.b;
            e.epochA = state.epochA;
            e.epochB = state.epochB;
            ColliderRec* ra = e.a ? Find(e.a.Get()) : nullptr;
            ColliderRec* rb = e.b ? Find(e.b.Get()) : nullptr;
            if (ra)
                e.velocityA = VelocityOf(*ra);
            if (rb)
                e.velocityB = VelocityOf(*rb);
            stepEvents.push_back(e);
        }
        enterEvents.clear();
        stayEvents.clear();
        nextPairs.clear();
        for (const Touch& t : touches) {
            Collider* ca = t.a->ref.Get();
            Collider* cb = t.b->ref.Get();
            if (!ca || !cb)
                continue;
            const PairEntry* was = FindPair(t.key);
            const bool known = was && was->state.trigger == t.trigger;
            PairState state{ca, cb, ca->contactEpoch_, cb->contactEpoch_, t.trigger};
            ContactEvent e;
            e.type = known ? ContactEvent::Type::Stay : ContactEvent::Type::Enter;
            e.trigger = t.trigger;
            e.a = ca;
            e.b = cb;
            e.epochA = state.epochA;
            e.epochB = state.epochB;
            e.pointsBegin = t.pointsBegin;
            e.pointsCount = t.pointsCount;
            e.velocityA = VelocityOf(*t.a);
            e.velocityB = VelocityOf(*t.b);
            (known ? stayEvents : enterEvents).push_back(e);
            nextPairs.push_back({t.key, state});
        }
        pairs.swap(nextPairs);
        stepEvents.insert(stepEvents.end(), enterEvents.begin(), enterEvents.end());
        stepEvents.insert(stepEvents.end(), stayEvents.begin(), stayEvents.end());
    }

    static bool Usable(const Collider* c, uint32_t epoch) {
        return c && c->contactEpoch_ == epoch && !c->IsDestroying() && !c->gameObject()->IsDestroying();
    }

    static bool StillValid(const ContactEvent& e) {
        return Usable(e.a.Get(), e.epochA) && Usable(e.b.Get(), e.epochB);
    }

    static uint16_t CallbackBit(const ContactEvent& e) {
        using Type = ContactEvent::Type;
        if (e.trigger)
            return e.type == Type::Enter  ? detail::kCallTriggerEnter
                   : e.type == Type::Stay ? detail::kCallTriggerStay
                                          : detail::kCallTriggerExit;
        return e.type == Type::Enter  ? detail::kCallCollisionEnter
               : e.type == Type::Stay ? detail::kCallCollisionStay
                                      : detail::kCallCollisionExit;
    }

    // One side of an event: every component of the collider's object, and of its body's
    // object when that is another one, over a snapshot taken now. Components whose class
    // has no such callback would run the empty default: they are left out.
    static uint16_t ReceiverBits(ColliderRec& rec, Collider& self) {
        if (rec.receiverStamp == detail::StateStamp())
            return rec.receiverBits;
        constexpr uint16_t kContactBits[] = {detail::kCallTriggerEnter,   detail::kCallTriggerStay,
                                             detail::kCallTriggerExit,    detail::kCallCollisionEnter,
                                             detail::kCallCollisionStay, detail::kCallCollisionExit};
        uint16_t bits = 0;
        auto add = [&](const GameObject* go) {
            for (const Component* comp : go->components())
                for (uint16_t bit : kContactBits)
                    if (comp->HasCallback(bit))
                        bits |= bit;
        };
        add(self.gameObject());
        if (Rigidbody* rb = self.attachedRigidbody(); rb && rb->gameObject() != self.gameObject())
            add(rb->gameObject());
        rec.receiverStamp = detail::StateStamp();
        rec.receiverBits = bits;
        return bits;
    }

    void DeliverSide(const ContactEvent& e, bool sideA, const std::vector<ContactPointData>& points) {
        Collider* self = sideA ? e.a.Get() : e.b.Get();
        Collider* other = sideA ? e.b.Get() : e.a.Get();
        const uint16_t bit = CallbackBit(e);
        // Nobody on either object declares this callback: nothing to snapshot or build.
        if (ColliderRec* rec = Find(self); rec && !(ReceiverBits(*rec, *self) & bit))
            return;
        std::vector<Ref<Component>> receivers;
        receivers.swap(receiverScratch);  // a nested delivery takes a fresh list
        receivers.clear();
        for (Component* comp : self->gameObject()->components())
            if (comp->HasCallback(bit))
                receivers.emplace_back(comp);
        if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
            for (Component* comp : rb->gameObject()->components())
                if (comp->HasCallback(bit))
                    receivers.emplace_back(comp);

        Collision collision;
        if (!e.trigger && !receivers.empty()) {
            std::vector<ContactPoint> contacts;
            contacts.reserve(e.pointsCount);
            for (size_t i = e.pointsBegin; i < e.pointsBegin + e.pointsCount; ++i) {
                const ContactPointData& p = points[i];
                contacts.emplace_back(p.point, sideA ? p.normalTowardsFirst : -p.normalTowardsFirst,
                                      p.separation, self, other);
            }
            Vector3 rel = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
            collision = Collision(other, rel, std::move(contacts));
        }
        for (const Ref<Component>& ref : receivers) {
            if (!StillValid(e))
                break;
            Component* comp = ref.Get();
            if (!comp || comp->IsDestroying())
                continue;
            Collider* otherNow = sideA ? e.b.Get() : e.a.Get();
            CallSafely([&] {
                switch (e.type) {
                    case ContactEvent::Type::Enter:
                        if (e.trigger)
                            comp->OnTriggerEnter(otherNow);
                        else
                            comp->OnCollisionEnter(collision);
                        break;
                    case ContactEvent::Type::Stay:
                        if (e.trigger)
                            comp->OnTriggerStay(otherNow);
                        else
                            comp->OnCollisionStay(collision);
                        break;
                    case ContactEvent::Type::Exit:
                        if (e.trigger)
                            comp->OnTriggerExit(otherNow);
                        else
                            comp->OnCollisionExit(collision);
                        break;
                }
            });
        }
        receivers.clear();
        if (receiverScratch.capacity() < receivers.capacity())
            receiverScratch.swap(receivers);
    }

    void Dispatch() {
        // Taken out while delivering: a callback that steps physics again gets fresh lists.
        std::vector<ContactEvent> events;
        std::vector<ContactPointData> points;
        events.swap(stepEvents);
        points.swap(stepPoints);
        for (const ContactEvent& e : events) {
            if (!StillValid(e))
                continue;
            DeliverSide(e, true, points);
            if (!StillValid(e))
                continue;
            DeliverSide(e, false, points);
        }
        events.clear();
        points.clear();
        if (stepEvents.capacity() < events.capacity())
            stepEvents.swap(events);
        if (stepPoints.capacity() < points.capacity())
            stepPoints.swap(points);
    }

    // ---- queries ------------------------------------------------------------

    struct ObjectCollector : btBroadphaseRayCallback {
        std::vector<const btCollisionObject*> objects;
        uint32_t layerMask = ~0u;
        bool hitTriggers = true;
        ObjectCollector() = default;
        ObjectCollector(const btVector3& from, const btVector3& to, int mask, bool triggers)
            : layerMask(static_cast<uint32_t>(mask)), hitTriggers(triggers) {
            btVector3 dir = (to - from).normalized();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(1e30) : btScalar(1) / dir[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = dir.dot(to - from);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (MayAccept(*proxy, layerMask, hitTriggers))
                objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };

    // Built, live colliders of the collected objects, in registration order.
    static std::vector<ColliderRec*> Expand(const std::vector<const btCollisionObject*>& objects) {
        std::vector<ColliderRec*> out;
        ExpandInto(objects, out);
        return out;
    }
    static void ExpandInto(const std::vector<const btCollisionObject*>& objects, std::vector<ColliderRec*>& out) {
        out.clear();
        for (const btCollisionObject* o : objects) {
            auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
            if (!info)
                continue;
            if (info->kind == ObjectInfo::Kind::Body)
                out.insert(out.end(), info->body->children.begin(), info->body->children.end());
            else
                out.push_back(info->collider);
        }
        std::sort(out.begin(), out.end(),
                  [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    // After SyncForQuery the built layer and trigger flag are the collider's own: changes
    // of either bump the state stamp, and the structure sync rebuilds what changed.
    static bool Accepts(const ColliderRec& rec, int layerMask, bool hitTriggers) {
        if (!rec.built || !rec.live)
            return false;
        if (rec.builtTrigger && !hitTriggers)
            return false;
        const int layer = rec.builtLayer;
        return layer >= 0 && layer < 32 && (static_cast<uint32_t>(layerMask) >> layer & 1u);
    }

    static const ShapeGeometry& GeometryOf(ColliderRec& rec) {
        const uint64_t version = rec.transform->worldVersion();
        const uint32_t shapeVersion = rec.raw->shapeVersion_;
        if (!rec.geometryValid || rec.geometryVersion != version || rec.geometryShapeVersion != shapeVersion) {
            rec.geometry = ShapeGeometry::FromTransform(rec.raw->shape(), *rec.transform);
            rec.geometryVersion = version;
            rec.geometryShapeVersion = shapeVersion;
            rec.geometryValid = true;
        }
        return rec.geometry;
    }

    bool HitTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? owner->queriesHitTriggers
                                                       : q == QueryTriggerInteraction::Collide;
    }

    std::vector<RaycastHit> RayHits(const Ray& ray, float maxDistance, int layerMask,
                                    QueryTriggerInteraction q, bool closestOnly) {
        std::vector<RaycastHit> hits;
        RayHitsInto(ray, maxDistance, layerMask, q, closestOnly, hits);
        return hits;
    }

    // Scratch lists of the ray queries, kept so that steady frames do not allocate (no
    // game code runs inside a query, so one set serves every query).
    std::vector<const btCollisionObject*> rayObjects;
    std::vector<ColliderRec*> rayRecs;
    std::vector<std::pair<uint64_t, RaycastHit>> rayFound;
    std::vector<RaycastHit> closestHit;

    void RayHitsInto(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q,
                     bool closestOnly, std::vector<RaycastHit>& hits) {
        hits.clear();
        if (std::isnan(maxDistance) || maxDistance < 0)
            return;
        if (maxDistance > kInfiniteRayLength)
            maxDistance = kInfiniteRayLength;
        const Vector3 dir = Vec3::Normalized(ray.direction);
        const Vector3 origin = ray.origin;
        if (dir == Vec3::zero || !std::isfinite(origin.x + origin.y + origin.z) ||
            !std::isfinite(dir.x + dir.y + dir.z))
            return;
        const bool triggers = HitTriggers(q);
        SyncForQuery(layerMask, triggers);
        const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
        RayKey key;
        uint64_t hash = 0;
        if (closestOnly) {
            key = {origin, dir, maxDistance, layerMask, triggers, owner->queriesHitBackfaces};
            hash = HashOf(key);
            if (CachedRay* c = FindCachedRay(key, hash)) {
                c->lastUse = ++rayUses;
                if (c->found && c->hit.collider())
                    hits.push_back(c->hit);
                else if (c->found)
                    c->valid = false;  // its collider went: ask Bullet again
                if (c->valid)
                    return;
            }
        }
        ObjectCollector collect(from, to, layerMask, triggers);
        collect.objects.swap(rayObjects);
        collect.objects.clear();
        broadphase.rayTest(from, to, collect);
        ExpandInto(collect.objects, rayRecs);
        collect.objects.swap(rayObjects);
        std::vector<std::pair<uint64_t, RaycastHit>>& found = rayFound;
        found.clear();
        for (ColliderRec* rec : rayRecs) {
            if (!Accepts(*rec, layerMask, triggers))
                continue;
            ShapeGeometry::RayHit h;
            if (!GeometryOf(*rec).Raycast(origin, dir, maxDistance, owner->queriesHitBackfaces, h))
                continue;
            Collider* c = const_cast<Collider*>(rec->raw);
            RaycastHit hit;
            hit.point = h.point;
            hit.normal = h.normal;
            hit.distance = h.distance;
            hit.triangleIndex = h.triangle;
            hit.barycentricCoordinate = h.barycentric;
            hit.textureCoord = h.uv;
            hit.SetCollider(c);
            found.emplace_back(rec->serial, hit);
        }
        // Nearest first, then registration order: a total order (each collider once), so a
        // plain sort needs no buffer and the closest one is just the least.
        auto nearer = [](const auto& a, const auto& b) {
            return a.second.distance < b.second.distance ||
                   (a.second.distance == b.second.distance && a.first < b.first);
        };
        if (closestOnly) {
            if (!found.empty())
                hits.push_back(std::min_element(found.begin(), found.end(), nearer)->second);
            KeepRay(key, hash, from, to, hits);
            return;
        }
        std::sort(found.begin(), found.end(), nearer);
        for (auto& f : found) hits.push_back(f.second);
    }

    struct AabbCollector : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*> objects;
        uint32_t layerMask = ~0u;
        bool hitTriggers = true;
        bool process(const btBroadphaseProxy* proxy) override {
            if (MayAccept(*proxy, layerMask, hitTriggers))
                objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };

    std::vector<Collider*> Overlap(const Vector3& center, float radius, int layerMask,
                                   QueryTriggerInteraction q, bool firstOnly) {
        std::vector<Collider*> out;
        if (!(radius >= 0) || !std::isfinite(center.x + center.y + center.z) || !std::isfinite(radius))
            return out;
        const bool triggers = HitTriggers(q);
        SyncForQuery(layerMask, triggers);
        AabbCollector collect;
        collect.layerMask = static_cast<uint32_t>(layerMask);
        collect.hitTriggers = triggers;
        broadphase.aabbTest(ToBt(center - Vector3(radius)), ToBt(center + Vector3(radius)), collect);
        for (ColliderRec* rec : Expand(collect.objects)) {
            if (!Accepts(*rec, layerMask, triggers))
                continue;
            if (!GeometryOf(*rec).OverlapsSphere(center, radius))
                continue;
            Collider* c = const_cast<Collider*>(rec->raw);
            out.push_back(c);
            if (firstOnly)
                break;
        }
        return out;
    }
};

// ---- PhysicsSystem ----------------------------------------------------------

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    LayerMask::NameProjectLayers();
}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float fixedDt) {
    if (!(fixedDt > 0) || !std::isfinite(fixedDt))
        return;
    Impl& w = *impl_;
    w.querySynced = false;  // the step moves bodies and applies pending moves
    w.SyncStructureIfNeeded();
    const Impl::PoseView contacts{Impl::PoseView::Kind::Step, 0, false};
    w.SyncPoses(true, fixedDt, &contacts);
    w.world.stepSimulation(fixedDt, 0);
    w.WriteBack();
    w.CollectEvents();
    w.Dispatch();
}

void PhysicsSystem::OnActivationChanged(GameObject*) {
    impl_->RefreshLiveness();
    impl_->structureDirty = true;
}

void PhysicsSystem::OnComponentDestroyed(Component* component) {
    if (auto* c = dynamic_cast<Collider*>(component))
        Unregister(c);
    else if (auto* b = dynamic_cast<Rigidbody*>(component))
        Unregister(b);
}

void PhysicsSystem::Register(Collider* collider) {
    detail::BumpStateStamp();
    Impl& w = *impl_;
    if (!collider || w.Find(collider))
        return;
    auto rec = std::make_unique<ColliderRec>();
    rec->ref = collider;
    rec->raw = collider;
    rec->transform = collider->transform();
    rec->serial = w.nextSerial++;
    w.colliderIndex[collider] = rec.get();
    w.colliders.push_back(std::move(rec));
}

void PhysicsSystem::Unregister(Collider* collider) {
    detail::BumpStateStamp();
    Impl& w = *impl_;
    ColliderRec* rec = w.Find(collider);
    if (!rec)
        return;
    if (rec->built) {
        if (rec->builtOwner) {
            rec->builtOwner->dirty = true;
            w.TearDownBody(*rec->builtOwner);
        } else {
            w.TearDownStatic(*rec);
        }
    }
    w.DropPairs(*rec);
    w.colliderIndex.erase(collider);
    std::erase_if(w.colliders, [rec](const std::unique_ptr<ColliderRec>& r) { return r.get() == rec; });
}

void PhysicsSystem::Register(Rigidbody* body) {
    detail::BumpStateStamp();
    if (body)
        impl_->RegisterBody(body);
}

void PhysicsSystem::Unregister(Rigidbody* body) {
    detail::BumpStateStamp();
    Impl& w = *impl_;
    BodyRec* rec = w.Find(body);
    if (!rec)
        return;
    w.TearDownBody(*rec);
    for (auto& c : w.colliders)
        if (c->owner == rec)
            c->owner = nullptr;
    w.bodyIndex.erase(body);
    std::erase_if(w.bodies, [rec](const std::unique_ptr<BodyRec>& r) { return r.get() == rec; });
    w.structureDirty = true;
}

void PhysicsSystem::LivenessChanged() {
    impl_->RefreshLiveness();
    impl_->structureDirty = true;
}

void PhysicsSystem::MarkStructureDirty() {
    impl_->structureDirty = true;
}

bool PhysicsSystem::IsSleeping(const Rigidbody* body) const {
    BodyRec* rec = impl_->Find(body);
    if (!rec || !rec->built)
        return body->sleepRequested_;
    return body->sleepRequested_ || rec->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsSystem::Sleep(Rigidbody* body) {
    BodyRec* rec = impl_->Find(body);
    if (!rec || !rec->built || rec->builtKinematic)
        return;
    rec->body->setActivationState(ISLAND_SLEEPING);
    rec->body->setLinearVelocity(btVector3(0, 0, 0));
    rec->body->setAngularVelocity(btVector3(0, 0, 0));
    body->sleepRequested_ = false;
}

void PhysicsSystem::WakeUp(Rigidbody* body) {
    BodyRec* rec = impl_->Find(body);
    if (rec && rec->built)
        rec->body->activate(true);
}

void PhysicsSystem::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Debug::LogError("IgnoreLayerCollision: layer numbers must be between 0 and 31 (got " +
                        std::to_string(layer1) + ", " + std::to_string(layer2) + ")");
        return;
    }
    uint32_t* m = impl_->layerCollides;
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
    // Bullet filters pairs when they appear: re-add everything so that existing ones
    // are filtered again.
    impl_->rebuildAll = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31)
        return false;
    return !impl_->LayersCollide(layer1, layer2);
}

void PhysicsSystem::SyncTransforms() {
    impl_->SyncStructureIfNeeded();
    impl_->SyncPoses(false, 0);
}

bool PhysicsSystem::Raycast(const Ray& ray, float maxDistance, int layerMask,
                            QueryTriggerInteraction triggers, RaycastHit* hit) {
    std::vector<RaycastHit>& hits = impl_->closestHit;
    impl_->RayHitsInto(ray, maxDistance, layerMask, triggers, true, hits);
    if (hits.empty())
        return false;
    if (hit)
        *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    return impl_->RayHits(ray, maxDistance, layerMask, triggers, false);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                    QueryTriggerInteraction triggers, bool firstOnly) {
    return impl_->Overlap(center, radius, layerMask, triggers, firstOnly);
}

int PhysicsSystem::BulletObjectCount() const {
    return impl_->world.getNumCollisionObjects();
}

int PhysicsSystem::PairCount() const {
    return static_cast<int>(impl_->pairs.size());
}

}  // namespace engine
