/*
 * Turns a TweenArgs table into a record and moves that record through its life, frame by frame.
 * Start reads the options and queues the record; Animate later passes it to Advance, which runs
 * down the delay, lets Begin take the start and end values, and then writes a pose, colour or
 * value through Apply and reports through Call. Handlers can start or stop tweens in the middle of
 * this walk, so ending a tween only sets its dead flag, and Compact erases dead records once no
 * walk is running.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace {

// These values index both kHandlerKeys and Record::callbacks, so the order must agree in all three
// places.
enum Handler { kOnStart = 0, kOnUpdate = 1, kOnComplete = 2 };
constexpr const char* kHandlerKeys[3] = {"onstart", "onupdate", "oncomplete"};

enum class ValueType { Float, Vec2, Vec3, Vec4, Col };

// The names a kind answers to in MatchesType: the type alone, type and method joined, or the
// operation.
struct KindInfo {
    const char* type;
    const char* method;
    const char* operation;
};

// Must have a case for each TweenKind: a kind that falls through to the empty names at the end
// could not be picked out by any type filter. FadeTo shows why the operation is a name of its own:
// it answers to "color", "colorfade" and "fadeto".
KindInfo Info(TweenKind k) {
    switch (k) {
        case TweenKind::MoveTo:
            return {"move", "to", "moveto"};
        case TweenKind::MoveBy:
            return {"move", "by", "moveby"};
        case TweenKind::MoveFrom:
            return {"move", "from", "movefrom"};
        case TweenKind::MoveAdd:
            return {"move", "add", "moveadd"};
        case TweenKind::ScaleTo:
            return {"scale", "to", "scaleto"};
        case TweenKind::ScaleBy:
            return {"scale", "by", "scaleby"};
        case TweenKind::ScaleFrom:
            return {"scale", "from", "scalefrom"};
        case TweenKind::ScaleAdd:
            return {"scale", "add", "scaleadd"};
        case TweenKind::RotateTo:
            return {"rotate", "to", "rotateto"};
        case TweenKind::RotateBy:
            return {"rotate", "by", "rotateby"};
        case TweenKind::RotateFrom:
            return {"rotate", "from", "rotatefrom"};
        case TweenKind::RotateAdd:
            return {"rotate", "add", "rotateadd"};
        case TweenKind::ColorTo:
            return {"color", "to", "colorto"};
        case TweenKind::FadeTo:
            return {"color", "fade", "fadeto"};
        case TweenKind::ValueTo:
            return {"value", "to", "valueto"};
        case TweenKind::PunchPosition:
            return {"punch", "position", "punchposition"};
        case TweenKind::PunchScale:
            return {"punch", "scale", "punchscale"};
        case TweenKind::ShakePosition:
            return {"shake", "position", "shakeposition"};
    }
    return {"", "", ""};
}

// An empty filter matches every kind, which lets Stop and Count use one path with and without a
// type. For ScaleBy, "scale" and "ScaleBy" match, while "scaleto" does not.
bool MatchesType(TweenKind k, std::string_view type) {
    if (type.empty())
        return true;
    const std::string t = TweenArgs::Normalize(type);
    const KindInfo info = Info(k);
    return t == info.type || t == std::string(info.type) + info.method || t == info.operation;
}

bool IsMove(TweenKind k) {
    return k == TweenKind::MoveTo || k == TweenKind::MoveBy || k == TweenKind::MoveFrom ||
           k == TweenKind::MoveAdd;
}
bool IsScale(TweenKind k) {
    return k == TweenKind::ScaleTo || k == TweenKind::ScaleBy || k == TweenKind::ScaleFrom ||
           k == TweenKind::ScaleAdd;
}
bool IsRotate(TweenKind k) {
    return k == TweenKind::RotateTo || k == TweenKind::RotateBy || k == TweenKind::RotateFrom ||
           k == TweenKind::RotateAdd;
}
bool IsFrom(TweenKind k) {
    return k == TweenKind::MoveFrom || k == TweenKind::ScaleFrom || k == TweenKind::RotateFrom;
}

// Accepts a game object or one of its components. A null object fails both casts, since
// dynamic_cast of null gives null, and so ends in nullptr too.
Transform* TransformOf(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o))
        return g->transform();
    if (auto* c = dynamic_cast<Component*>(o))
        return c->transform();
    return nullptr;
}

// The pose an argument names: a vector, or an object whose own pose is taken.
Vector3 VectorArg(const Value& v, const Vector3& fallback, TweenKind kind, bool isLocal) {
    // An object without a transform counts as no argument and gives the fallback. Scale is read in
    // local space whatever isLocal says, because the scale tweens also write local scale.
    if (v.Is<Ref<Object>>()) {
        Transform* t = TransformOf(v.AsObject());
        if (!t)
            return fallback;
        if (IsScale(kind))
            return t->localScale();
        if (IsRotate(kind))
            return isLocal ? t->localEulerAngles() : t->eulerAngles();
        return isLocal ? t->localPosition() : t->position();
    }
    return v.AsVector3(fallback);
}

// Overrides single axes and leaves the others as they came in. With v = (1, 2, 3) and only y = 5
// given, the result is (1, 5, 3), so a MoveTo with just y keeps the object's x and z.
Vector3 WithAxes(const TweenArgs& args, Vector3 v) {
    if (const Value* x = args.Find("x"))
        v.x = x->AsFloat(v.x);
    if (const Value* y = args.Find("y"))
        v.y = y->AsFloat(v.y);
    if (const Value* z = args.Find("z"))
        v.z = z->AsFloat(v.z);
    return v;
}

// "amount", with x / y / z overriding single axes; `neutral` where nothing is given.
Vector3 AmountArg(const TweenArgs& args, const Vector3& neutral) {
    // The neutral value depends on the operation: one for ScaleBy, which multiplies, and zero for
    // those that add. ScaleBy with only x = 2 therefore multiplies by (2, 1, 1) and leaves y and z
    // unchanged.
    Vector3 a = neutral;
    if (const Value* v = args.Find("amount"))
        a = v->AsVector3(neutral);
    return WithAxes(args, a);
}

// Colours travel as vectors so that the blending and the distance for speed work on them like on
// the other values.
Vector4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}

// The eased fraction between start and end. It can leave 0..1 for curves that overshoot, so
// callers must not take it for a progress value.
float Curve(EaseType ease, float t) {
    return Ease::Evaluate(ease, 0.0f, 1.0f, t);
}

// Exact at both ends, so that a tween that overshoots lands on its end value.
template <class V>
V Blend(const V& from, const V& to, float t, float c) {
    // The ends are decided by the progress t, not by the curved value c, which may pass 1 long
    // before the tween is over. In between, from 2 to 10 with c = 0.25 gives 4.
    if (t >= 1)
        return to;
    // Written as a negation so that a NaN progress also yields the start value.
    if (!(t > 0))
        return from;
    return from + (to - from) * c;
}
Color Blend(const Color& from, const Color& to, float t, float c) {
    return ToColor(Blend(ToVec(from), ToVec(to), t, c));
}

// Tells "no receiver named", where the tweened object gets the message, from "named but gone",
// where nobody does. It looks at the stored id instead of resolving the object, because resolving
// could not tell the two apart. A value that is no object reference counts as not named.
bool IsNoneTarget(const Value& v) {
    if (v.IsNone())
        return true;
    if (auto* r = std::get_if<Ref<Object>>(&v.storage()))
        return !r->id();
    return !v.Is<Ref<Object>>();
}

}  // namespace

// All state of one tween. It is made by Start, gets its remaining values in Begin, and after that
// is changed by Advance and Apply. The list owns it through a unique_ptr, so a reference to it
// stays valid when a handler adds tweens and the list reallocates.
struct TweenSystem::Record {
    uint64_t id = 0;
    TweenKind kind = TweenKind::MoveTo;
    Ref<GameObject> target;
    TweenArgs args;
    std::string name;
    float time = 1, delay = 0, speed = 0;
    EaseType ease = EaseType::linear;
    LoopType loop = LoopType::none;
    bool isLocal = false;
    bool ignoreTimeScale = false;
    bool worldSpace = false;
    bool includeChildren = true;
    int createdFrame = 0;

    // Set to end the tween; the record stays in the list until Compact runs.
    bool dead = false;
    bool started = false;
    bool prepared = false;  // From kinds: start and end taken at creation
    // Counts down and may end below zero; the part below zero is time that already belongs to the
    // first cycle.
    double delayLeft = 0;
    double elapsed = 0;
    float duration = 1;

    // Start and end of the cycle running now (swapped by ping-pong loops).
    Vector4 from{0}, to{0};
    // The latest value of a ValueTo tween, from which Advance builds the update handler's
    // argument.
    Vector4 current{0};
    bool applyLocal = false;
    Vector3 base{0};  // punch and shake: the pose they swing around
    // Which type the four floats of from, to and current stand for, so that the handler gets the
    // type that "from" had.
    ValueType valueType = ValueType::Float;

    // Each renderer keeps its own start and end colour, since they may start from different
    // colours.
    struct Paint {
        Ref<Renderer> renderer;
        Color from, to;
    };
    std::vector<Paint> paints;

    struct Callback {
        std::string handler;
        // True only when the handler argument is a string; otherwise Call does nothing for this
        // slot.
        bool set = false;
        Value target;
        Value params;
    } callbacks[3];
};

// Constructor and destructor are defined here, below Record, because destroying the unique_ptr
// list needs the complete type.
TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// Reads the options that do not depend on the object's later pose and queues the record. Except
// for the From kinds and ValueTo, start and end values wait for Begin, so a delayed tween sets out
// from wherever the object is by then.
void TweenSystem::Start(TweenKind kind, GameObject* target, const TweenArgs& args) {
    if (!target) {
        Debug::LogError("Tween: no target object");
        return;
    }
    auto r = std::make_unique<Record>();
    r->id = nextId_++;
    r->kind = kind;
    r->target = target;
    // The table is copied because Begin reads the targets from it in a later frame, when the
    // caller's table may be gone.
    r->args = args;
    r->createdFrame = Time::frameCount();
    r->name = args["name"].AsString();
    // A negative time becomes 0, which Advance treats as a cycle that ends in its first step.
    r->time = std::max(0.0f, args.Has("time") ? args["time"].AsFloat(1.0f) : 1.0f);
    r->speed = args["speed"].AsFloat(0.0f);
    r->delay = std::max(0.0f, args["delay"].AsFloat(0.0f));
    r->delayLeft = r->delay;
    r->isLocal = args["islocal"].AsBool(false);
    r->ignoreTimeScale = args["ignoretimescale"].AsBool(false);
    r->worldSpace = TweenArgs::Normalize(args["space"].AsString("self")) == "world";
    r->includeChildren = args.Has("includechildren") ? args["includechildren"].AsBool(true) : true;

    // Names and numbers are both accepted. A value of another type leaves the optional empty, like
    // an unknown name, and so ends in the warning with linear kept.
    if (const Value* e = args.Find("easetype")) {
        std::optional<EaseType> ease;
        if (e->Is<std::string>()) {
            ease = Ease::FromName(e->AsString());
        } else if (e->Is<int>() || e->Is<float>()) {
            ease = Ease::FromInt(e->AsInt(-1));
        }
        if (ease) {
            r->ease = *ease;
        } else {
            Debug::LogWarning("Tween: unknown easetype " + e->AsString() + " on " + target->ToString() +
                              ", using linear");
        }
    }
    if (const Value* l = args.Find("looptype")) {
        std::optional<LoopType> loop;
        if (l->Is<std::string>()) {
            loop = Ease::LoopFromName(l->AsString());
        } else {
            // The -1 fallback lies outside the accepted range, so a value that cannot be read as
            // an int is rejected like a wrong number.
            const int i = l->AsInt(-1);
            if (i >= 0 && i <= 2)
                loop = static_cast<LoopType>(i);
        }
        if (loop) {
            r->loop = *loop;
        } else {
            Debug::LogWarning("Tween: unknown looptype on " + target->ToString() + ", using none");
        }
    }
    for (int i = 0; i < 3; ++i) {
        const std::string key = kHandlerKeys[i];
        if (const Value* h = args.Find(key)) {
            r->callbacks[i].set = h->Is<std::string>();
            r->callbacks[i].handler = h->AsString();
        }
        // Target and params are looked up even without a handler; Call checks the set flag before
        // it uses them.
        r->callbacks[i].target = args[key + "target"];
        r->callbacks[i].params = args[key + "params"];
    }

    if (kind == TweenKind::ValueTo) {
        const Value& from = args["from"];
        const Value& to = args["to"];
        // The type of "from" alone decides; "to" is then read as that same type. An int start is
        // treated as a float, so 0 to 10 passes through fractions.
        if (from.Is<float>() || from.Is<int>()) {
            r->valueType = ValueType::Float;
            r->from = Vector4(from.AsFloat(), 0, 0, 0);
            r->to = Vector4(to.AsFloat(), 0, 0, 0);
        } else if (from.Is<Vector2>()) {
            r->valueType = ValueType::Vec2;
            r->from = Vector4(from.AsVector2(), 0, 0);
            r->to = Vector4(to.AsVector2(), 0, 0);
        } else if (from.Is<Vector3>()) {
            r->valueType = ValueType::Vec3;
            r->from = Vector4(from.AsVector3(), 0);
            r->to = Vector4(to.AsVector3(), 0);
        } else if (from.Is<Vector4>()) {
            r->valueType = ValueType::Vec4;
            r->from = from.AsVector4();
            r->to = to.AsVector4();
        } else if (from.Is<Color>()) {
            r->valueType = ValueType::Col;
            r->from = ToVec(from.AsColor());
            r->to = ToVec(to.AsColor());
        } else {
            Debug::LogError("Tween: ValueTo on " + target->ToString() +
                            " needs a float, vector or colour 'from'");
            // Leaves before the record is queued, so a rejected tween runs no handler and is not
            // counted.
            return;
        }
        r->current = r->from;
    }

    // The From kinds show their start pose at once, also while a delay runs.
    if (IsFrom(kind)) {
        Transform* t = target->transform();
        Vector3 now, start;
        if (kind == TweenKind::MoveFrom) {
            // The current pose is the end here and the named pose the start, the reverse of the To
            // kinds. It must be read before Apply below moves the object.
            now = r->isLocal ? t->localPosition() : t->position();
            start = WithAxes(args,
                             args.Has("position") ? VectorArg(args["position"], now, kind, r->isLocal) : now);
        } else if (kind == TweenKind::ScaleFrom) {
            now = t->localScale();
            start = WithAxes(args, args.Has("scale") ? VectorArg(args["scale"], now, kind, false) : now);
        } else {
            now = r->isLocal ? t->localEulerAngles() : t->eulerAngles();
            start = WithAxes(args,
                             args.Has("rotation") ? VectorArg(args["rotation"], now, kind, r->isLocal) : now);
            // The short way round from the start pose back to the current one.
            for (int i = 0; i < 3; ++i) now[i] = start[i] + Mathf::DeltaAngle(start[i], now[i]);
        }
        r->from = Vector4(start, 0);
        r->to = Vector4(now, 0);
        // Scale has to be marked local by hand, because "islocal" is not needed for a scale tween.
        r->applyLocal = r->isLocal || kind == TweenKind::ScaleFrom;
        // Makes Begin skip its switch, which would otherwise find the object already at the start
        // pose.
        r->prepared = true;
        // Progress 0 makes Blend return the start exactly, whichever ease is set.
        Apply(*r, 0.0f);
    }
    // Without a delay the older tween ends now; with one it goes on until Begin calls
    // ReplaceRunning.
    if (r->delay <= 0)
        ReplaceRunning(*r);
    tweens_.push_back(std::move(r));
}

// An object that is being destroyed counts as gone even while its reference still resolves.
bool TweenSystem::Alive(const Record& r) const {
    GameObject* g = r.target.Get();
    return g && !g->IsDestroying();
}

// Runs once, when the delay is over, and needs a live target: Advance checks that first. It fixes
// start, end and duration for the tween's whole life, so loops do not read the object's pose
// again.
void TweenSystem::Begin(Record& r) {
    r.started = true;
    GameObject* g = r.target.Get();
    Transform* t = g->transform();
    const TweenArgs& args = r.args;
    float distance = 0;

    if (!r.prepared) {
        switch (r.kind) {
            case TweenKind::MoveTo: {
                const Vector3 now = r.isLocal ? t->localPosition() : t->position();
                Vector3 end =
                    args.Has("position") ? VectorArg(args["position"], now, r.kind, r.isLocal) : now;
                end = WithAxes(args, end);
                r.from = Vector4(now, 0);
                r.to = Vector4(end, 0);
                r.applyLocal = r.isLocal;
                break;
            }
            case TweenKind::MoveBy:
            case TweenKind::MoveAdd: {
                // Worked out in the parent's space, so that a moving parent carries the tween along.
                const Vector3 amount = AmountArg(args, Vec3::zero);
                // In self space the amount is turned by the rotation the object has now. The
                // result is fixed, so an object that turns later still follows a straight path.
                const Vector3 world = r.worldSpace ? amount : t->rotation() * amount;
                const Vector3 local = t->parent() ? t->parent()->InverseTransformVector(world) : world;
                r.from = Vector4(t->localPosition(), 0);
                r.to = Vector4(t->localPosition() + local, 0);
                r.applyLocal = true;
                // Measured on the amount as given, because the offset in the parent's space can
                // have another length and speed would then count in other units.
                distance = Vec3::Magnitude(amount);
                break;
            }
            case TweenKind::ScaleTo: {
                const Vector3 now = t->localScale();
                Vector3 end = args.Has("scale") ? VectorArg(args["scale"], now, r.kind, false) : now;
                r.from = Vector4(now, 0);
                r.to = Vector4(WithAxes(args, end), 0);
                r.applyLocal = true;
                break;
            }
            case TweenKind::ScaleBy: {
                const Vector3 now = t->localScale();
                r.from = Vector4(now, 0);
                // Multiplies per axis: a scale of (1, 2, 1) by an amount of (3, 1, 1) ends at (3,
                // 2, 1).
                r.to = Vector4(now * AmountArg(args, Vec3::one), 0);
                r.applyLocal = true;
                break;
            }
            case TweenKind::ScaleAdd: {
                const Vector3 now = t->localScale();
                r.from = Vector4(now, 0);
                r.to = Vector4(now + AmountArg(args, Vec3::zero), 0);
                r.applyLocal = true;
                break;
            }
            case TweenKind::RotateTo: {
                const Vector3 now = r.isLocal ? t->localEulerAngles() : t->eulerAngles();
                Vector3 end =
                    args.Has("rotation") ? VectorArg(args["rotation"], now, r.kind, r.isLocal) : now;
                end = WithAxes(args, end);
                // Moves the end to the equivalent angle nearest the start: from 10 to 350 the
                // difference is -20, so the tween runs from 10 to -10 instead of turning 340
                // degrees.
                for (int i = 0; i < 3; ++i) end[i] = now[i] + Mathf::DeltaAngle(now[i], end[i]);
                r.from = Vector4(now, 0);
                r.to = Vector4(end, 0);
                r.applyLocal = r.isLocal;
                break;
            }
            case TweenKind::RotateBy:
            case TweenKind::RotateAdd: {
                const Vector3 now = r.isLocal ? t->localEulerAngles() : t->eulerAngles();
                // RotateBy counts in turns, so 0.5 becomes 180 degrees. The sum is not wrapped,
                // which is what lets an amount of 2 make two full turns.
                const Vector3 amount =
                    AmountArg(args, Vec3::zero) * (r.kind == TweenKind::RotateBy ? 360.0f : 1.0f);
                r.from = Vector4(now, 0);
                r.to = Vector4(now + amount, 0);
                r.applyLocal = r.isLocal;
                break;
            }
            case TweenKind::ColorTo:
            case TweenKind::FadeTo: {
                // The list is collected once; renderers added while the tween runs are not
                // coloured.
                std::vector<Renderer*> renderers = r.includeChildren
                                                       ? g->GetComponentsInChildren<Renderer>(true)
                                                       : g->GetComponents<Renderer>();
                for (Renderer* rend : renderers) {
                    MaterialPtr m = rend->material();
                    if (!m)
                        continue;
                    const Color now = m->color();
                    Color end = now;
                    // ColorTo starts from the present colour, then "color" replaces it and r, g, b
                    // and a override single channels. With only a given, the rest of the colour
                    // stays as it is.
                    if (r.kind == TweenKind::ColorTo) {
                        if (const Value* c = args.Find("color"))
                            end = c->AsColor(now);
                        if (const Value* v = args.Find("r"))
                            end.r = v->AsFloat(end.r);
                        if (const Value* v = args.Find("g"))
                            end.g = v->AsFloat(end.g);
                        if (const Value* v = args.Find("b"))
                            end.b = v->AsFloat(end.b);
                        if (const Value* v = args.Find("a"))
                            end.a = v->AsFloat(end.a);
                    } else {
                        // "alpha" wins over "amount"; with neither given the object fades to 0.
                        end.a = args.Has("alpha") ? args["alpha"].AsFloat(0) : args["amount"].AsFloat(0);
                    }
                    r.paints.push_back({rend, now, end});
                }
                // All renderers share one duration, so speed is measured on the first one only.
                // Going from alpha 1 to 0 with the rest unchanged is a distance of 1, and speed 2
                // makes that half a second.
                if (!r.paints.empty())
                    distance = glm::length(ToVec(r.paints[0].to) - ToVec(r.paints[0].from));
                break;
            }
            case TweenKind::ValueTo:
                break;  // taken at creation
            case TweenKind::PunchPosition:
            case TweenKind::ShakePosition:
                r.base = t->localPosition();
                // For punch and shake, to holds the amplitude and not an end pose; Apply adds a
                // share of it to base.
                r.to = Vector4(AmountArg(args, Vec3::zero), 0);
                distance = glm::length(r.to);
                break;
            case TweenKind::PunchScale:
                r.base = t->localScale();
                r.to = Vector4(AmountArg(args, Vec3::zero), 0);
                distance = glm::length(r.to);
                break;
            case TweenKind::MoveFrom:
            case TweenKind::ScaleFrom:
            case TweenKind::RotateFrom:
                break;
        }
    }
    // MoveBy and MoveAdd keep the distance set above; colour, punch and shake set theirs in the
    // switch as well. The From kinds skipped the switch, so theirs is first measured here.
    if (IsMove(r.kind) || IsScale(r.kind) || IsRotate(r.kind) || r.kind == TweenKind::ValueTo) {
        if (r.kind != TweenKind::MoveBy && r.kind != TweenKind::MoveAdd)
            distance = glm::length(r.to - r.from);
    }
    // A positive speed wins over time: a distance of 10 at speed 4 takes 2.5 seconds. Distance 0
    // gives duration 0, and the cycle ends in its first step.
    r.duration = r.speed > 0 ? distance / r.speed : r.time;

    if (r.delay > 0)
        ReplaceRunning(r);
}

// One tween per kind and method on an object: the newer one takes over. A tween without
// delay takes over when it is made, so the older one does not run on into that frame.
void TweenSystem::ReplaceRunning(const Record& r) {
    // Value tweens change nothing on the object, so several can run on it side by side.
    if (r.kind == TweenKind::ValueTo)
        return;
    // The identity check is needed for the call from Begin, where r is in the list and already
    // marked as started. Tweens still waiting to start are passed over. Losers are only flagged,
    // since Animate may be walking the list.
    for (auto& o : tweens_)
        if (o.get() != &r && !o->dead && o->started && o->kind == r.kind && o->target.id() == r.target.id())
            o->dead = true;
}

// Writes the state for progress t (0 to 1), from the stored values and not from the object's
// present pose, so errors do not add up over the frames. Other changes to the same property during
// the tween are overwritten.
void TweenSystem::Apply(Record& r, float t) {
    GameObject* g = r.target.Get();
    if (!g)
        return;
    Transform* tr = g->transform();
    const float c = Curve(r.ease, t);
    if (IsMove(r.kind)) {
        const Vector3 p(Blend(r.from, r.to, t, c));
        if (r.applyLocal) {
            tr->SetLocalPosition(p);
        } else {
            tr->SetPosition(p);
        }
    } else if (IsScale(r.kind)) {
        tr->SetLocalScale(Vector3(Blend(r.from, r.to, t, c)));
    } else if (IsRotate(r.kind)) {
        const Vector3 e(Blend(r.from, r.to, t, c));
        if (r.applyLocal) {
            tr->SetLocalEulerAngles(e);
        } else {
            tr->SetEulerAngles(e);
        }
    } else if (r.kind == TweenKind::ColorTo || r.kind == TweenKind::FadeTo) {
        for (auto& p : r.paints) {
            // A renderer can be destroyed before the tween ends; it is skipped and the others go
            // on.
            Renderer* rend = p.renderer.Get();
            if (!rend)
                continue;
            if (MaterialPtr m = rend->material())
                m->SetColor(Blend(p.from, p.to, t, c));
        }
    } else if (r.kind == TweenKind::ValueTo) {
        r.current = Blend(r.from, r.to, t, c);
    } else if (r.kind == TweenKind::PunchPosition || r.kind == TweenKind::PunchScale) {
        // Uses the punch curve whatever easetype says, as an offset from base.
        const Vector3 v = r.base + Vector3(r.to) * Curve(EaseType::punch, t);
        if (r.kind == TweenKind::PunchPosition) {
            tr->SetLocalPosition(v);
        } else {
            tr->SetLocalScale(v);
        }
    } else if (r.kind == TweenKind::ShakePosition) {
        Vector3 v = r.base;
        // Each call draws fresh offsets around base. With amplitude 2 on an axis and t = 0.25, the
        // fade is 0.75 and the offset lies within 1.5 either way. At the end no offset is added,
        // so the object lands exactly on base.
        if (t < 1) {
            const Vector3 a(r.to);
            const float fade = 1.0f - std::max(0.0f, t);
            v += Vector3(Random::Range(-a.x, a.x), Random::Range(-a.y, a.y), Random::Range(-a.z, a.z)) * fade;
        }
        tr->SetLocalPosition(v);
    }
}

// The handler may run any code, including stopping this tween or destroying its object, so Advance
// checks both after each call that it might continue from.
void TweenSystem::Call(Record& r, int which, const Value& value) {
    const Record::Callback& cb = r.callbacks[which];
    if (!cb.set)
        return;
    GameObject* receiver = nullptr;
    if (IsNoneTarget(cb.target)) {
        receiver = r.target.Get();
    } else if (Object* o = cb.target.AsObject()) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            receiver = go;
        } else if (auto* comp = dynamic_cast<Component*>(o)) {
            // A component as receiver stands for its whole game object, so the message is sent to
            // that object.
            receiver = comp->gameObject();
        }
    }
    // A receiver that was named but is gone gets nothing (not the tweened object instead).
    if (!receiver || receiver->IsDestroying())
        return;
    const std::string handler = cb.handler;
    receiver->SendMessage(handler, value);
}

// Returns whether the tween lives on; on false Animate marks it dead. The order within a frame is
// start handler, new value, update handler, then completion handler, so the update handler sees
// the object already moved.
bool TweenSystem::Advance(Record& r, float dt) {
    if (!Alive(r))
        return false;
    GameObject* g = r.target.Get();
    // Returns before any time is taken off, so neither the delay nor the cycle runs while the
    // object is inactive.
    if (!g->activeInHierarchy())
        return true;
    double step = r.ignoreTimeScale ? Time::unscaledDeltaTime() : dt;
    if (!r.started) {
        r.delayLeft -= step;
        if (r.delayLeft > 0)
            return true;
        // Time past the end of the delay goes into the first cycle. With delay 0.5 and steps of
        // 0.2, delayLeft goes 0.3, 0.1, -0.1, and the tween starts with 0.1 seconds already
        // elapsed. Without a delay the whole step counts.
        step = -r.delayLeft;
        Begin(r);
        Call(r, kOnStart, r.callbacks[kOnStart].params);
        if (r.dead || !Alive(r))
            return false;
    }
    r.elapsed += step;
    // The test for duration 0 comes first and also keeps the division below from dividing by zero.
    // At a cycle's end t is exactly 1, so the end value is written even when the step went past
    // it.
    const bool cycleEnd = r.duration <= 0 || r.elapsed >= r.duration;
    const float t = cycleEnd ? 1.0f : static_cast<float>(r.elapsed / r.duration);
    Apply(r, t);

    Value update = r.callbacks[kOnUpdate].params;
    // A value tween passes its current value and ignores the update params.
    if (r.kind == TweenKind::ValueTo) {
        switch (r.valueType) {
            case ValueType::Float:
                update = Value(r.current.x);
                break;
            case ValueType::Vec2:
                update = Value(Vector2(r.current));
                break;
            case ValueType::Vec3:
                update = Value(Vector3(r.current));
                break;
            case ValueType::Vec4:
                update = Value(r.current);
                break;
            case ValueType::Col:
                update = Value(ToColor(r.current));
                break;
        }
    }
    Call(r, kOnUpdate, update);
    if (r.dead || !Alive(r))
        return false;
    if (!cycleEnd)
        return true;

    if (r.loop == LoopType::none) {
        // Ended before the handler runs: a handler that stops or restarts tweens sees it gone.
        r.dead = true;
        Call(r, kOnComplete, r.callbacks[kOnComplete].params);
        return false;
    }
    // At most one cycle ends per frame; the rest of a long step runs on in the next cycle.
    r.elapsed = r.duration > 0 ? std::fmod(r.elapsed - r.duration, static_cast<double>(r.duration)) : 0.0;
    // Exchanging the ends makes the next cycle run back. This happens once per finished cycle that
    // is reported: with duration 0.5 and elapsed 1.6, 0.1 is carried over after a single swap and
    // a single completion call.
    if (r.loop == LoopType::pingPong) {
        std::swap(r.from, r.to);
        for (auto& p : r.paints) std::swap(p.from, p.to);
    }
    Call(r, kOnComplete, r.callbacks[kOnComplete].params);
    return !r.dead && Alive(r);
}

// Handlers may append tweens during the walk, so it goes by index and only up to the count taken
// at the start. The frame check also holds back tweens made earlier in this same frame.
void TweenSystem::Animate(float dt) {
    const int frame = Time::frameCount();
    ++iterating_;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = *tweens_[i];
        if (r.dead || r.createdFrame == frame)
            continue;
        if (!Advance(r, dt))
            r.dead = true;
    }
    // A counter instead of a flag, so that a nested walk would not let Compact erase records under
    // the outer one.
    --iterating_;
    Compact();
}

// Called after every stop, but does nothing during a walk: erasing then would shift the indices
// and free the record whose handler is running. Animate calls it again at its end.
void TweenSystem::Compact() {
    if (iterating_ > 0)
        return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& r) { return r->dead; }),
                  tweens_.end());
}

void TweenSystem::StopAll() {
    for (auto& r : tweens_) r->dead = true;
    Compact();
}

// Compares ids, so the tweened object itself must match and children are not included. Tweens
// still in their delay are stopped as well.
void TweenSystem::Stop(GameObject* target, std::string_view type) {
    if (!target)
        return;
    for (auto& r : tweens_)
        if (r->target.id() == target->id() && MatchesType(r->kind, type))
            r->dead = true;
    Compact();
}

// Goes through the tweens of all objects; unlike a type, the name must match in case too.
void TweenSystem::StopByName(std::string_view name) {
    for (auto& r : tweens_)
        if (r->name == name)
            r->dead = true;
    Compact();
}

// A null target counts over all objects. Dead records may still be in the list when a handler
// asks, so they are filtered out here.
int TweenSystem::Count(GameObject* target, std::string_view type) const {
    int n = 0;
    for (auto& r : tweens_) {
        if (r->dead || !Alive(*r))
            continue;
        if (target && r->target.id() != target->id())
            continue;
        if (MatchesType(r->kind, type))
            ++n;
    }
    return n;
}

}  // namespace engine
