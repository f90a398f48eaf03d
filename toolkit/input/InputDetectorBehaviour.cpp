#include "toolkit/input/InputDetectorBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StateStamp.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

using engine::Camera;
using engine::GameObject;
using engine::ObjectId;
using engine::RaycastHit;
using engine::Ref;
using engine::TouchPhase;
using engine::Value;
using engine::Vector2;
using engine::Vector3;

namespace {

struct ClassState {
    bool processed = false;
    int processedFrame = -1;  // the frame that set `processed`
    std::vector<Ref<InputDetectorBehaviour>> instances;
    Vector3 lastMousePosition{0, 0, 0};
    bool mouseDown = false;
    Ref<InputDetectorBehaviour> lastTouchedDetector;
    std::vector<Ref<Camera>> exclusiveCameras;
};

ClassState& State() {
    static ClassState state;
    return state;
}

// The engine's approximate vector equality.
bool ApproximatelyEqual(const Vector3& a, const Vector3& b) {
    return engine::Vec3::SqrMagnitude(a - b) < 9.99999944e-11f;
}

bool InTable(const std::vector<Ref<GameObject>>& table, ObjectId id) {
    return std::any_of(table.begin(), table.end(), [&](const Ref<GameObject>& r) { return r.id() == id; });
}

InputDetectorBehaviour* DetectorOf(const RaycastHit& hit) {
    engine::Collider* collider = hit.collider();
    return collider ? collider->gameObject()->GetComponent<InputDetectorBehaviour>() : nullptr;
}

// Snapshots for walks whose receivers may change the walked list. The buffers are kept
// between touches, so a steady frame allocates nothing; one level per nesting, since a
// receiver may process a touch of its own.
template <class T>
class Snapshot {
public:
    explicit Snapshot(const std::vector<T>& from) {
        auto& pool = Pool();
        if (pool.depth == pool.levels.size())
            pool.levels.push_back(std::make_unique<std::vector<T>>());
        items_ = pool.levels[pool.depth++].get();
        items_->assign(from.begin(), from.end());
    }
    ~Snapshot() {
        items_->clear();
        --Pool().depth;
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    const std::vector<T>& items() const { return *items_; }

private:
    struct Levels {
        std::vector<std::unique_ptr<std::vector<T>>> levels;
        size_t depth = 0;
    };
    static Levels& Pool() {
        static Levels pool;
        return pool;
    }
    std::vector<T>* items_;
};

// The record of a new touch. The last one is reused when nobody kept it (receivers that
// keep a record hold a reference to it, and then get a fresh one next time).
std::shared_ptr<InputDetectorTouch> NewRecord() {
    static std::shared_ptr<InputDetectorTouch> spare;
    if (spare && spare.use_count() == 1) {
        *spare = InputDetectorTouch{};
        return spare;
    }
    spare = std::make_shared<InputDetectorTouch>();
    return spare;
}

// Handler names made once (SendMessage takes a string).
const std::string kOnTouch = "OnTouch";
const std::string kOnTouchMove = "OnTouchMove";
const std::string kOnTouchRelease = "OnTouchRelease";
const std::string kOnTouchAndRelease = "OnTouchAndRelease";
const std::string kOnTouchAnywhere = "OnTouchAnywhere";
const std::string kOnTouchReleaseAnywhere = "OnTouchReleaseAnywhere";
const std::string kOnTouchMoveAnywhere = "OnTouchMoveAnywhere";

// Stable in-place sort, without the buffer std::stable_sort takes (a handful of cameras).
template <class T, class Less>
void StableSortInPlace(std::vector<T>& items, Less less) {
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j - 1], items[j]);
}

// Drops cameras destroyed while still listed. Their owners should have removed them;
// keeping them would cast through nothing, and a list of only dead cameras would
// block the fallback to every camera for good.
void PruneDestroyedCameras() {
    auto& cams = State().exclusiveCameras;
    size_t before = cams.size();
    std::erase_if(cams, [](const Ref<Camera>& c) { return !c; });
    if (cams.size() != before)
        engine::Debug::LogWarning("InputDetectorBehaviour: dropped " + std::to_string(before - cams.size()) +
                                  " destroyed exclusive camera(s)");
}

// Whether a ray of the touch's length may meet the box; the box is padded well past the
// rounding of the box and of the exact hit test, so a false answer means no hit.
bool RayMayMeetBox(const engine::Ray& ray, const engine::Bounds& box) {
    double t0 = 0, t1 = static_cast<double>(engine::kInfiniteRayLength) * 1.001;
    for (int i = 0; i < 3; ++i) {
        const double o = ray.origin[i], d = ray.direction[i];
        const double c = box.center[i], e = std::fabs(box.extents[i]);
        if (!std::isfinite(o) || !std::isfinite(d) || !std::isfinite(c) || !std::isfinite(e))
            return true;
        const double pad = 1e-4 * (1.0 + std::fabs(c) + e + std::fabs(o));
        const double lo = c - e - pad, hi = c + e + pad;
        if (std::fabs(d) < 1e-12) {
            if (o < lo || o > hi)
                return false;
            continue;
        }
        double a = (lo - o) / d, b = (hi - o) / d;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    return true;
}

}  // namespace

// ---- class-wide settings ----------------------------------------------------

void InputDetectorBehaviour::AddExclusiveCamera(Camera* camera) {
    EnsureResetRegistered();
    State().exclusiveCameras.emplace_back(camera);
}

void InputDetectorBehaviour::RemoveExclusiveCamera(Camera* camera) {
    auto& cams = State().exclusiveCameras;
    ObjectId id = Ref<Camera>(camera).id();
    auto it = std::find_if(cams.begin(), cams.end(), [&](const Ref<Camera>& c) { return c.id() == id; });
    if (it != cams.end())
        cams.erase(it);
}

void InputDetectorBehaviour::SetExclusiveCamera(Camera* camera) {
    State().exclusiveCameras.clear();
    if (camera)
        AddExclusiveCamera(camera);
}

const std::vector<Ref<Camera>>& InputDetectorBehaviour::exclusiveCameras() {
    return State().exclusiveCameras;
}

std::vector<InputDetectorBehaviour*> InputDetectorBehaviour::instances() {
    std::vector<InputDetectorBehaviour*> out;
    for (auto& r : State().instances)
        if (auto* d = r.Get())
            out.push_back(d);
    return out;
}

InputDetectorBehaviour* InputDetectorBehaviour::lastTouchedDetector() {
    return State().lastTouchedDetector.Get();
}

bool InputDetectorBehaviour::processed() {
    return State().processed;
}

bool InputDetectorBehaviour::mouseDown() {
    return State().mouseDown;
}

Vector3 InputDetectorBehaviour::lastMousePosition() {
    return State().lastMousePosition;
}

void InputDetectorBehaviour::EnsureResetRegistered() {
    static bool added = false;
    if (added)
        return;
    added = true;
    engine::ResetRegistry::Add([] { InputDetectorBehaviour::ResetClassState(); });
}

void InputDetectorBehaviour::ResetClassState() {
    State() = ClassState{};
    considerOnlyColliderWithScriptAttached = false;
    mask = -1;
}

// ---- listener table ---------------------------------------------------------

void InputDetectorBehaviour::addExternalListener(GameObject* listener) {
    table_.emplace_back(listener);
}

void InputDetectorBehaviour::removeExternalListener(GameObject* listener) {
    ObjectId id = Ref<GameObject>(listener).id();
    auto it =
        std::find_if(table_.begin(), table_.end(), [&](const Ref<GameObject>& r) { return r.id() == id; });
    if (it != table_.end())
        table_.erase(it);
}

// ---- engine callbacks -------------------------------------------------------

void InputDetectorBehaviour::Awake() {
    EnsureResetRegistered();
    if (registered_)
        return;
    registered_ = true;
    State().instances.emplace_back(this);
    // Listeners added while the scene was built, or while this object was inactive,
    // stay; the detector's own object goes first.
    Ref<GameObject> own(gameObject());
    if (table_.empty() || table_.front().id() != own.id())
        table_.insert(table_.begin(), own);
}

void InputDetectorBehaviour::Update() {
    FramePass();
}

void InputDetectorBehaviour::LateUpdate() {
    State().processed = false;
}

void InputDetectorBehaviour::OnDisable() {
    // A held button then makes no moves until it is released; the release still counts.
    State().mouseDown = false;
    State().lastMousePosition = Vector3(0, 0, 0);
}

void InputDetectorBehaviour::OnDestroy() {
    ObjectId id = Ref<InputDetectorBehaviour>(this).id();
    std::erase_if(State().instances,
                  [&](const Ref<InputDetectorBehaviour>& r) { return r.id() == id || !r; });
    table_.clear();
    registered_ = false;
}

// ---- the touch pass ---------------------------------------------------------

void InputDetectorBehaviour::FramePass() {
    ClassState& s = State();
    // Every LateUpdate clears the flag; a flag left from an earlier frame (the detector
    // that set it was disabled or destroyed before its LateUpdate, and no other
    // enabled one remained) must not swallow this frame's touches.
    const int frame = engine::Time::frameCount();
    if (s.processed && s.processedFrame == frame)
        return;
    s.processed = true;
    s.processedFrame = frame;

    bool hasMouse = false;
    TouchPhase mousePhase = TouchPhase::Stationary;
    Vector3 mouse = engine::Input::mousePosition();
    if (!engine::Application::isMobilePlatform()) {
        if (engine::Input::GetMouseButtonDown(0)) {
            s.mouseDown = true;
            s.lastMousePosition = mouse;
            mousePhase = TouchPhase::Began;
            hasMouse = true;
        } else if (engine::Input::GetMouseButtonUp(0)) {
            s.mouseDown = false;
            mousePhase = TouchPhase::Ended;
            hasMouse = true;
        } else if (s.mouseDown) {
            if (!ApproximatelyEqual(mouse, s.lastMousePosition)) {
                mousePhase = TouchPhase::Moved;
                s.lastMousePosition = mouse;
            } else {
                mousePhase = TouchPhase::Stationary;
            }
            hasMouse = true;
        }
    }

    for (const engine::Touch& t : engine::Input::touches()) processTouchAt(t.position, t.phase, t.fingerId);
    if (hasMouse)
        processTouchAt(Vector2(mouse.x, mouse.y), mousePhase, 0);
}

void InputDetectorBehaviour::processTouchAt(const Vector2& position, TouchPhase phase, int fingerId) {
    ClassState& s = State();
    if (phase == TouchPhase::Stationary || phase == TouchPhase::Canceled)
        return;
    if (phase == TouchPhase::Moved) {
        bool anyDetectsMoves = std::any_of(s.instances.begin(), s.instances.end(), [](const auto& r) {
            auto* d = r.Get();
            return d && d->detectMove;
        });
        if (!anyDetectsMoves)
            return;
    }

    RaycastHit hit;
    InputDetectorBehaviour* candidate = nullptr;
    // A move goes only to a hit detector that detects moves; when no such detector's
    // collider lies on any of the rays the cast cannot change what is sent (a held touch
    // moves every frame, and each cast first brings physics up to date).
    const Vector3 screen(position.x, position.y, 0);
    // One list of cameras for the check and the cast.
    const std::vector<Camera*>& cameras = CastCameras();
    const bool cast = phase != TouchPhase::Moved || MoverMayBeHit(cameras, screen);
    if (cast && RayCastCameras(cameras, screen, hit))
        candidate = DetectorOf(hit);

    const std::shared_ptr<InputDetectorTouch> record = NewRecord();
    const Value arg = Value::FromRecord(record);

    if (candidate && (candidate->detectMove || phase != TouchPhase::Moved) && candidate->enabled()) {
        bool pairing = false;
        const std::string* message = &kOnTouchMove;
        if (phase == TouchPhase::Began) {
            message = &kOnTouch;
            s.lastTouchedDetector = candidate;
        } else if (phase == TouchPhase::Ended) {
            pairing = s.lastTouchedDetector == candidate;
            s.lastTouchedDetector = nullptr;
            message = &kOnTouchRelease;
        }
        record->fingerId = fingerId;
        record->position = position;
        record->source = candidate;
        record->worldPosition = hit.point;

        // Receivers may change the table or destroy the detector: walk a copy, and
        // skip entries removed meanwhile.
        const Ref<InputDetectorBehaviour> hitRef(candidate);
        const Snapshot<Ref<GameObject>> table(candidate->table_);
        for (const Ref<GameObject>& entry : table.items()) {
            InputDetectorBehaviour* detector = hitRef.Get();
            if (!detector)
                break;
            GameObject* target = entry.Get();
            if (!target || !InTable(detector->table_, entry.id()))
                continue;
            target->SendMessage(*message, arg);
            if (pairing)
                if (GameObject* again = entry.Get())
                    again->SendMessage(kOnTouchAndRelease, arg);
        }
    }

    record->fingerId = fingerId;
    record->position = position;
    if (phase == TouchPhase::Began)
        Broadcast(kOnTouchAnywhere, arg, false);
    else if (phase == TouchPhase::Ended)
        Broadcast(kOnTouchReleaseAnywhere, arg, false);
    else
        Broadcast(kOnTouchMoveAnywhere, arg, true);
}

void InputDetectorBehaviour::Broadcast(const std::string& message, const Value& arg, bool movesOnly) {
    // Detectors made by a receiver wait for the next touch; destroyed ones are skipped.
    const Snapshot<Ref<InputDetectorBehaviour>> detectors(State().instances);
    for (const auto& ref : detectors.items()) {
        InputDetectorBehaviour* detector = ref.Get();
        if (!detector || (movesOnly && !detector->detectMove))
            continue;
        const Snapshot<Ref<GameObject>> table(detector->table_);
        for (const Ref<GameObject>& entry : table.items()) {
            detector = ref.Get();
            if (!detector)
                break;  // destroyed by an earlier receiver: its table is gone
            GameObject* target = entry.Get();
            if (!target) {
                std::erase_if(detector->table_,
                              [&](const Ref<GameObject>& r) { return r.id() == entry.id(); });
                continue;
            }
            if (!InTable(detector->table_, entry.id()))
                continue;
            target->SendMessage(message, arg);
        }
    }
}

// ---- casting ----------------------------------------------------------------

int InputDetectorBehaviour::SortCamera(const Camera* a, const Camera* b) {
    if (a->depth > b->depth)
        return -1;
    if (a->depth == b->depth)
        return 0;
    return 1;
}

int InputDetectorBehaviour::SortHits(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance < b.distance)
        return -1;
    if (a.distance == b.distance)
        return 0;
    return 1;
}

const std::vector<Camera*>& InputDetectorBehaviour::CastCameras() {
    ClassState& s = State();
    PruneDestroyedCameras();

    // Kept between casts; nothing below runs game code, so one buffer serves every call.
    static std::vector<Camera*> cameras;
    cameras.clear();
    if (!s.exclusiveCameras.empty()) {
        // The exclusive list is kept sorted in place; equal depths keep their order.
        StableSortInPlace(s.exclusiveCameras, [](const Ref<Camera>& a, const Ref<Camera>& b) {
            return SortCamera(a.Get(), b.Get()) < 0;
        });
        for (auto& c : s.exclusiveCameras) cameras.push_back(c.Get());
    } else {
        for (Camera* c : Camera::allCameras()) cameras.push_back(c);
        StableSortInPlace(cameras, [](const Camera* a, const Camera* b) { return SortCamera(a, b) < 0; });
    }
    return cameras;
}

bool InputDetectorBehaviour::MoverMayBeHit(const std::vector<Camera*>& cameras,
                                           const Vector3& screenPosition) {
    struct CastRay {
        engine::Ray ray;
        uint32_t layers;
    };
    // Kept between touches (no game code runs below).
    static std::vector<CastRay> rays;
    rays.clear();
    for (Camera* camera : cameras)
        if (camera->enabled())
            rays.push_back({camera->ScreenPointToRay(screenPosition),
                            static_cast<uint32_t>(mask == -1 ? camera->cullingMask : mask)});
    if (rays.empty())
        return false;
    for (const auto& ref : State().instances) {
        InputDetectorBehaviour* d = ref.Get();
        if (!d || !d->detectMove || !d->enabled())
            continue;
        const GameObject* go = d->gameObject();
        // A hit finds the detector through the collider's object: only colliders on it count.
        if (d->collidersStamp_ != engine::detail::StateStamp() || !d->collidersKnown_) {
            d->colliders_.clear();
            for (engine::Component* c : go->components())
                if (auto* collider = dynamic_cast<engine::Collider*>(c))
                    d->colliders_.emplace_back(collider);
            d->collidersStamp_ = engine::detail::StateStamp();
            d->collidersKnown_ = true;
        }
        const int layer = go->layer();
        for (const Ref<engine::Collider>& ref : d->colliders_) {
            const engine::Collider* collider = ref.Get();
            if (!collider)
                continue;
            const engine::Bounds box = collider->bounds();
            for (const CastRay& r : rays)
                if ((layer < 0 || layer >= 32 || ((r.layers >> layer) & 1u)) && RayMayMeetBox(r.ray, box))
                    return true;
        }
    }
    return false;
}

bool InputDetectorBehaviour::RayCastCameras(const Vector3& screenPosition, RaycastHit& hit) {
    return RayCastCameras(CastCameras(), screenPosition, hit);
}

bool InputDetectorBehaviour::RayCastCameras(const std::vector<Camera*>& cameras, const Vector3& screenPosition,
                                            RaycastHit& hit) {
    for (Camera* camera : cameras) {
        if (!camera->enabled())
            continue;
        engine::Ray ray = camera->ScreenPointToRay(screenPosition);
        int layers = mask == -1 ? camera->cullingMask : mask;
        RaycastHit nearest;
        if (!engine::Physics::Raycast(ray, nearest, engine::kInfiniteRayLength, layers))
            continue;
        // The nearest hit is the first of the full list: when it has a detector (or any
        // collider counts) the list is not needed.
        if (!considerOnlyColliderWithScriptAttached || DetectorOf(nearest)) {
            hit = nearest;
            return true;
        }
        const std::vector<RaycastHit> hits =
            engine::Physics::RaycastAll(ray, engine::kInfiniteRayLength, layers);
        // The nearest hit with a detector; equal distances in list order.
        const RaycastHit* best = nullptr;
        for (const RaycastHit& h : hits)
            if ((!best || SortHits(h, *best) < 0) && DetectorOf(h))
                best = &h;
        if (best) {
            hit = *best;
            return true;
        }
    }
    return false;
}
