#include "engine/animation/Animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateStamp.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

using Kind = AnimationBinding::Kind;

bool MovesTransform(Kind kind) {
    return kind == Kind::Position || kind == Kind::Rotation || kind == Kind::Euler || kind == Kind::Scale;
}

// Where the state's time falls in the clip.
float ClipTime(const AnimationState& s) {
    const float len = s.length();
    const double t = s.time();
    if (len <= 0)
        return 0.0f;
    switch (s.EffectiveWrapMode()) {
        case WrapMode::Loop: {
            double r = std::fmod(t, static_cast<double>(len));
            if (r < 0)
                r += len;
            return static_cast<float>(r);
        }
        case WrapMode::PingPong:
            return Mathf::PingPong(static_cast<float>(t), len);
        default:
            return static_cast<float>(std::clamp(t, 0.0, static_cast<double>(len)));
    }
}

struct Contribution {
    int layer;
    float weight;
    float value;
};

// Higher layers take their weight first; what no layer claims keeps the current value,
// which is read only then (an Euler angle is a conversion from the rotation).
// `parts` is one key's run of contributions; sorted in place (stable, by layer, highest
// first) without a buffer: a key has a handful of contributions.
template <class ReadCurrent>
float Combine(Contribution* parts, size_t n, ReadCurrent current) {
    for (size_t i = 1; i < n; ++i) {
        Contribution x = parts[i];
        size_t j = i;
        for (; j > 0 && parts[j - 1].layer < x.layer; --j) parts[j] = parts[j - 1];
        parts[j] = x;
    }
    float remaining = 1, result = 0;
    for (size_t i = 0; i < n;) {
        size_t j = i;
        float sum = 0, weighted = 0;
        for (; j < n && parts[j].layer == parts[i].layer; ++j) {
            sum += parts[j].weight;
            weighted += parts[j].weight * parts[j].value;
        }
        i = j;
        if (sum <= 0 || remaining <= 0)
            continue;
        const float take = remaining * std::min(sum, 1.0f);
        result += weighted / sum * take;
        remaining -= take;
    }
    return remaining > 0 ? result + remaining * current() : result;
}

float Current(Transform* t, Kind kind, int c, const std::string& prop) {
    switch (kind) {
        case Kind::Position:
            return t->localPosition()[c];
        case Kind::Scale:
            return t->localScale()[c];
        case Kind::Euler:
            return t->localEulerAngles()[c];
        case Kind::Rotation: {
            const Quaternion q = t->localRotation();
            const float comps[4] = {q.x, q.y, q.z, q.w};
            return comps[c];
        }
        case Kind::Active:
            return t->gameObject()->activeSelf() ? 1.0f : 0.0f;
        case Kind::MaterialFloat:
        case Kind::MaterialColor: {
            auto* r = t->gameObject()->GetComponent<Renderer>();
            MaterialPtr m = r ? r->material() : nullptr;
            if (!m)
                return 0.0f;
            if (kind == Kind::MaterialFloat)
                return m->GetFloat(prop);
            const Color col = m->GetColor(prop);
            const float comps[4] = {col.r, col.g, col.b, col.a};
            return comps[c];
        }
        case Kind::Invalid:
            break;
    }
    return 0.0f;
}

}  // namespace

// What one Tick writes, kept between frames so a steady frame allocates nothing.
struct Animation::PoseScratch {
    // One bound property's contribution from one state; sorted by property (target,
    // kind, component, material property), in state order within a property.
    struct Part {
        Transform* target;
        int kind;
        int component;
        const std::string* property;
        size_t seq;
        Contribution contribution;
    };
    struct Pose {
        Transform* target;
        std::optional<float> position[3], euler[3], rotation[4], scale[3], active;
    };
    struct ColorWrite {
        Transform* target;
        const std::string* property;
        std::array<std::optional<float>, 4> comps;
    };
    struct FloatWrite {
        Transform* target;
        const std::string* property;
        float value;
    };
    std::vector<Part> parts;
    std::vector<Contribution> run;
    std::vector<Pose> poses;
    std::vector<ColorWrite> colors;
    std::vector<FloatWrite> floats;
};

Animation::Animation() = default;
Animation::~Animation() {
    // States outlive a Tick's snapshot only as long as it runs; they must not reach back.
    for (auto& s : states_) s->owner_ = nullptr;
}

void Animation::Awake() {
    World::Current().System<AnimationSystem>().Add(this);
}

// A scene's components are enabled once the scene is built, so the default clip is
// known here and plays before any Start (where other components may set it up).
void Animation::OnEnable() {
    if (playAutomatically && clip_ && !isPlaying()) {
        Play();
        autoPlayed_ = true;
    }
}

// Switched off in a culled stretch: the transforms keep the pose of the last tick, as
// they would have without culling.
void Animation::OnDisable() {
    if (poseStale_ && !IsDestroying() && gameObject() && !gameObject()->IsDestroying()) {
        poseStale_ = false;
        ApplyPose(PoseWrites::TransformsOnly);
    }
}

// Made at run time, the clip often comes after the component: play it now unless
// someone has driven the animation in between.
void Animation::Start() {
    if (playAutomatically && clip_ && !autoPlayed_ && !driven_ && !isPlaying())
        Play();
    autoPlayed_ = true;
}

void Animation::SetClip(AnimationClipPtr clip) {
    clip_ = std::move(clip);
    if (clip_ && !StateFor(clip_))
        AddClip(clip_, clip_->name());
}

void Animation::AddClip(AnimationClipPtr clip, const std::string& name) {
    if (!clip) {
        Debug::LogError("Animation.AddClip: no clip for '" + name + "' on " + ToString());
        return;
    }
    auto state = std::make_shared<AnimationState>(this, std::move(clip), name);
    for (auto& s : states_) {
        if (s->name_ == name) {
            s->removed_ = true;
            s = state;
            return;
        }
    }
    states_.push_back(std::move(state));
}

void Animation::RemoveClip(const std::string& name) {
    for (auto& s : states_)
        if (s->name_ == name && s->enabled_)
            OnStateStopping();
    for (auto& s : states_)
        if (s->name_ == name)
            s->removed_ = true;
    std::erase_if(states_, [](const auto& s) { return s->removed_; });
}

void Animation::RemoveClip(const AnimationClipPtr& clip) {
    for (auto& s : states_)
        if (s->clip_ == clip && s->enabled_)
            OnStateStopping();
    for (auto& s : states_)
        if (s->clip_ == clip)
            s->removed_ = true;
    std::erase_if(states_, [](const auto& s) { return s->removed_; });
}

int Animation::GetClipCount() const {
    return static_cast<int>(states_.size());
}

AnimationClipPtr Animation::GetClip(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s ? s->clip_ : nullptr;
}

AnimationState* Animation::GetState(const std::string& name) const {
    for (auto& s : states_)
        if (s->name_ == name)
            return s.get();
    return nullptr;
}

AnimationState& Animation::operator[](const std::string& name) {
    if (AnimationState* s = GetState(name))
        return *s;
    Debug::LogError("Animation: no state named '" + name + "' on " + ToString());
    // One stand-in for every unknown name, kept for the component's life so that
    // references to it stay valid; it belongs to no list and never plays.
    if (!detached_)
        detached_ = std::make_unique<AnimationState>(nullptr, nullptr, "");
    return *detached_;
}

std::vector<AnimationState*> Animation::states() const {
    std::vector<AnimationState*> out;
    for (auto& s : states_) out.push_back(s.get());
    return out;
}

AnimationState* Animation::StateFor(const AnimationClipPtr& clip) {
    AnimationState* any = nullptr;
    for (auto& s : states_) {
        if (s->clip_ != clip)
            continue;
        if (s->name_ == clip->name())
            return s.get();
        if (!any)
            any = s.get();
    }
    return any;
}

void Animation::PlayState(AnimationState& s, PlayMode mode) {
    driven_ = true;
    for (auto& o : states_)
        if (o.get() != &s && o->enabled_ && (mode == PlayMode::StopAll || o->layer_ == s.layer_))
            o->Halt();
    if (!s.enabled_) {
        s.enabled_ = true;
        s.fresh_ = true;
        ++s.generation_;
    } else if (s.ending_) {
        // Played again in the frame it ran out: start over.
        s.time_ = 0;
        s.fresh_ = true;
        s.ending_ = false;
        ++s.generation_;
    }
    s.weight_ = 1;
    s.fading_ = false;
}

bool Animation::Play(PlayMode mode) {
    if (!clip_) {
        Debug::LogError("Animation.Play: no default clip on " + ToString());
        return false;
    }
    AnimationState* s = StateFor(clip_);
    if (!s) {
        AddClip(clip_, clip_->name());
        s = StateFor(clip_);
    }
    PlayState(*s, mode);
    return true;
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    AnimationState* s = GetState(name);
    if (!s) {
        Debug::LogError("Animation.Play: no clip named '" + name + "' on " + ToString());
        return false;
    }
    PlayState(*s, mode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
    driven_ = true;
    AnimationState* s = GetState(name);
    if (!s) {
        Debug::LogError("Animation.CrossFade: no clip named '" + name + "' on " + ToString());
        return;
    }
    if (!(fadeLength > 0)) {
        PlayState(*s, mode);
        return;
    }
    for (auto& o : states_)
        if (o.get() != s && o->enabled_ && (mode == PlayMode::StopAll || o->layer_ == s->layer_))
            o->FadeTo(0, fadeLength, true);
    if (!s->enabled_ || s->ending_) {
        if (!s->enabled_)
            s->weight_ = 0;
        s->enabled_ = true;
        s->time_ = 0;
        s->fresh_ = true;
        s->ending_ = false;
        ++s->generation_;
    }
    s->FadeTo(1, fadeLength, false);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    driven_ = true;
    AnimationState* s = GetState(name);
    if (!s) {
        Debug::LogError("Animation.Blend: no clip named '" + name + "' on " + ToString());
        return;
    }
    if (!s->enabled_) {
        s->weight_ = 0;
        s->SetEnabled(true);
    }
    s->FadeTo(targetWeight, fadeLength, false);
}

void Animation::Rewind() {
    driven_ = true;
    for (auto& s : states_) s->SetTime(0);
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = GetState(name))
        s->SetTime(0);
}

void Animation::Stop() {
    driven_ = true;
    for (auto& s : states_) s->Halt();
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name))
        s->Halt();
}

bool Animation::IsPlaying(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s && s->enabled_;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

void Animation::Sample() {
    driven_ = true;
    poseStale_ = false;
    ApplyPose(PoseWrites::All);
}

void Animation::OnStateStopping() {
    if (ticking_ > 0) {
        stoppedInTick_ = true;
        return;
    }
    if (poseStale_) {
        poseStale_ = false;
        ApplyPose(PoseWrites::TransformsOnly);
    }
}

void Animation::RebuildRendererList() {
    cullScratch_.clear();
    struct Walk {
        static void Collect(Transform* t, std::vector<CulledRenderer>& out) {
            GameObject* go = t->gameObject();
            if (!go || go->IsDestroying())
                return;
            for (Component* c : go->components()) {
                auto* r = dynamic_cast<Renderer*>(c);
                if (!r || r->IsDestroying() || Object::Lookup(r->id()) != r)
                    continue;
                out.push_back({r, r->enabled() && go->activeInHierarchy()});
            }
            for (Transform* child : t->children()) Collect(child, out);
        }
    };
    if (Transform* root = transform())
        Walk::Collect(root, cullScratch_);
    // A renderer that is new here, or switched on since the last list, has not been
    // through a render pass yet: its flag says nothing until the end of this frame.
    bool unseen = false;
    for (size_t i = 0; i < cullScratch_.size() && !unseen; ++i) {
        const CulledRenderer& now = cullScratch_[i];
        if (!now.drawable)
            continue;
        auto was = std::find_if(cullRenderers_.begin(), cullRenderers_.end(),
                                [&](const CulledRenderer& c) { return c.renderer == now.renderer; });
        unseen = !cullListValid_ || was == cullRenderers_.end() || !was->drawable;
    }
    if (unseen)
        unseenFrame_ = Time::frameCount();
    cullRenderers_.swap(cullScratch_);
    cullScratch_.clear();
    cullStateStamp_ = detail::StateStamp();
    cullRegistryVersion_ = Renderer::registryVersion();
    cullListValid_ = true;
}

bool Animation::RenderersHidden() {
    if (!cullListValid_ || cullStateStamp_ != detail::StateStamp() ||
        cullRegistryVersion_ != Renderer::registryVersion())
        RebuildRendererList();
    if (cullRenderers_.empty() || unseenFrame_ == Time::frameCount())
        return false;
    for (const CulledRenderer& c : cullRenderers_)
        if (c.renderer->isVisible())
            return false;
    return true;
}

void Animation::Tick(float dt) {
    // Nothing plays or ends: no time moves, no event is due and the pose writes nothing.
    if (std::none_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_ || s->ending_; }))
        return;
    // A fade under way is written (its weights end in a stop), and so is a tick in which
    // a state ends or stops: the pose left behind is the one without culling.
    const bool cullable = cullingType == AnimationCullingType::BasedOnRenderers &&
                          std::none_of(states_.begin(), states_.end(),
                                       [](const auto& s) { return s->enabled_ && s->fading_; }) &&
                          RenderersHidden();
    Ref<Animation> self(this);
    struct Ticking {
        Ref<Animation> ref;
        ~Ticking() {
            if (Animation* a = ref.Get())
                --a->ticking_;
        }
    } ticking{self};
    ++ticking_;
    stoppedInTick_ = false;
    // Over the states as they were (handlers may add or remove some), in a list kept
    // between frames; a nested Tick takes a fresh one.
    std::vector<std::shared_ptr<AnimationState>> snapshot;
    snapshot.swap(tickStates_);
    snapshot.assign(states_.begin(), states_.end());
    for (const auto& s : snapshot) {
        if (s->removed_ || !s->enabled_)
            continue;
        AdvanceState(s, dt);
        if (!self || IsDestroying())
            return;
    }
    snapshot.clear();
    tickStates_.swap(snapshot);
    const bool culled = cullable && !stoppedInTick_ &&
                        std::none_of(states_.begin(), states_.end(), [](const auto& s) { return s->ending_; });
    poseStale_ = culled;
    ApplyPose(culled ? PoseWrites::AllButTransforms : PoseWrites::All);
    for (auto& s : states_)
        if (s->ending_)
            s->Halt();
}

void Animation::AdvanceState(const std::shared_ptr<AnimationState>& sp, float dt) {
    AnimationState& s = *sp;
    if (s.fading_) {
        const float step = s.fadeRate_ * dt;
        s.weight_ = s.weight_ < s.fadeTarget_ ? std::min(s.fadeTarget_, s.weight_ + step)
                                              : std::max(s.fadeTarget_, s.weight_ - step);
        if (s.weight_ == s.fadeTarget_) {
            s.fading_ = false;
            if (s.stopAtZero_ && s.fadeTarget_ <= 0) {
                s.Halt();
                return;
            }
        }
    }

    const double len = s.length();
    const WrapMode wrap = s.EffectiveWrapMode();
    const double a = s.time_;
    const double b = a + static_cast<double>(dt) * s.speed_;
    if (b == a)
        return;  // held: events at this time stay due if they were
    const bool fresh = s.fresh_;
    s.fresh_ = false;
    const bool forward = b > a;
    const bool once = wrap == WrapMode::Once;
    const bool singlePass = once || wrap == WrapMode::ClampForever || len <= 0;

    double from = a, to = b;
    bool reachesEnd = false;
    if (singlePass) {
        from = std::clamp(a, 0.0, std::max(len, 0.0));
        to = forward ? std::min(b, len) : std::max(b, 0.0);
        reachesEnd = once && (forward ? b >= len : b <= 0);
    }

    struct Due {
        double pos;
        double pass;
        size_t index;
    };
    std::vector<Due> due;
    static const std::vector<AnimationEvent> kNoEvents;
    const std::vector<AnimationEvent>& events = s.clip_ ? s.clip_->events() : kNoEvents;
    auto within = [&](double p) {
        if (forward)
            return (fresh ? p >= from : p > from) && p <= to;
        return (fresh ? p <= from : p < from) && p >= to;
    };
    if (!events.empty()) {
        if (singlePass) {
            for (size_t i = 0; i < events.size(); ++i)
                if (within(events[i].time))
                    due.push_back({events[i].time, 0, i});
        } else {
            const double lo = std::min(from, to), hi = std::max(from, to);
            const double k0 = std::floor(lo / len);
            // A huge step on a tiny clip still ends; the passes beyond this are dropped.
            const double k1 = std::min(std::floor(hi / len), k0 + 10000);
            for (double k = k0; k <= k1; ++k) {
                const bool odd = std::fmod(std::fabs(k), 2.0) == 1.0;
                for (size_t i = 0; i < events.size(); ++i) {
                    const double e = events[i].time;
                    const double p = wrap == WrapMode::PingPong && odd ? k * len + (len - e) : k * len + e;
                    if (within(p))
                        due.push_back({p, k, i});
                }
            }
            // At a pass boundary the end of one pass comes before the start of the next.
            std::sort(due.begin(), due.end(), [](const Due& x, const Due& y) {
                if (x.pos != y.pos)
                    return x.pos < y.pos;
                if (x.pass != y.pass)
                    return x.pass < y.pass;
                return x.index < y.index;
            });
            // A ping-pong turn meets the same event from both passes.
            due.erase(
                std::unique(due.begin(), due.end(),
                            [](const Due& x, const Due& y) { return x.pos == y.pos && x.index == y.index; }),
                due.end());
        }
        if (!forward)
            std::reverse(due.begin(), due.end());
    }

    if (singlePass) {
        s.time_ = reachesEnd ? (forward ? len : 0.0) : (forward ? b : std::max(b, 0.0));
    } else {
        s.time_ = b;
    }
    s.ending_ = reachesEnd;

    if (due.empty())
        return;
    Ref<Animation> self(this);
    const unsigned generation = s.generation_;
    const float speed = s.speed_;
    const AnimationClipPtr clip = s.clip_;  // a handler may remove the clip
    for (const Due& d : due) {
        const AnimationEvent& e = clip->events()[d.index];
        gameObject()->SendMessage(e.functionName, e.parameter);
        if (!self || IsDestroying() || s.removed_)
            return;
        if (s.generation_ != generation)
            return;  // the handler moved or stopped it
        if (s.speed_ != speed) {
            s.time_ = d.pos;
            s.ending_ = once && (forward ? d.pos >= len : d.pos <= 0);
            return;
        }
    }
}

void Animation::ApplyPose(PoseWrites writes) {
    Transform* root = transform();
    if (!root)
        return;
    // Taken out while in use: a write below may reach another Sample of this animation.
    std::unique_ptr<PoseScratch> owned = std::move(scratch_);
    if (!owned)
        owned = std::make_unique<PoseScratch>();
    PoseScratch& k = *owned;
    k.parts.clear();
    k.poses.clear();
    k.colors.clear();
    k.floats.clear();
    for (const auto& s : states_) {
        if (!s->enabled_ || s->removed_ || !s->clip_ || !(s->weight_ > 0))
            continue;
        const float t = ClipTime(*s);
        for (const AnimationBinding& b : s->clip_->curves()) {
            if (writes != PoseWrites::All && MovesTransform(b.kind) != (writes == PoseWrites::TransformsOnly))
                continue;
            Transform* target = b.path.empty() ? root : root->Find(b.path);
            if (!target)
                continue;
            k.parts.push_back({target, static_cast<int>(b.kind), b.component, &b.materialProperty, k.parts.size(),
                               {s->layer_, s->weight_, b.curve.Evaluate(t)}});
        }
    }
    if (k.parts.empty()) {
        scratch_ = std::move(owned);
        return;
    }
    auto keyLess = [](const PoseScratch::Part& a, const PoseScratch::Part& b) {
        if (a.target != b.target)
            return std::less<Transform*>()(a.target, b.target);
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.component != b.component)
            return a.component < b.component;
        return *a.property < *b.property;
    };
    auto partLess = [&](const PoseScratch::Part& a, const PoseScratch::Part& b) {
        if (keyLess(a, b))
            return true;
        if (keyLess(b, a))
            return false;
        return a.seq < b.seq;
    };
    // One clip on one object usually lists its curves in key order already.
    if (!std::is_sorted(k.parts.begin(), k.parts.end(), partLess))
        std::sort(k.parts.begin(), k.parts.end(), partLess);

    for (size_t i = 0; i < k.parts.size();) {
        size_t j = i + 1;
        while (j < k.parts.size() && !keyLess(k.parts[i], k.parts[j])) ++j;
        const PoseScratch::Part& key = k.parts[i];
        Transform* t = key.target;
        const Kind kind = static_cast<Kind>(key.kind);
        const int c = key.component;
        const std::string& prop = *key.property;
        k.run.clear();
        for (size_t p = i; p < j; ++p) k.run.push_back(k.parts[p].contribution);
        i = j;
        const float v = Combine(k.run.data(), k.run.size(), [&] { return Current(t, kind, c, prop); });
        // Keys come grouped by target, so a target's pose is the last one begun.
        if (k.poses.empty() || k.poses.back().target != t)
            k.poses.push_back(PoseScratch::Pose{t, {}, {}, {}, {}, {}});
        PoseScratch::Pose& pose = k.poses.back();
        switch (kind) {
            case Kind::Position:
                pose.position[c] = v;
                break;
            case Kind::Euler:
                pose.euler[c] = v;
                break;
            case Kind::Rotation:
                pose.rotation[c] = v;
                break;
            case Kind::Scale:
                pose.scale[c] = v;
                break;
            case Kind::Active:
                pose.active = v;
                break;
            case Kind::MaterialFloat:
                k.floats.push_back({t, &prop, v});
                break;
            case Kind::MaterialColor: {
                auto it = std::find_if(k.colors.begin(), k.colors.end(), [&](const PoseScratch::ColorWrite& w) {
                    return w.target == t && *w.property == prop;
                });
                if (it == k.colors.end()) {
                    k.colors.push_back({t, &prop, {}});
                    it = k.colors.end() - 1;
                }
                it->comps[c] = v;
                break;
            }
            case Kind::Invalid:
                break;
        }
    }
    // Colours in (target, property) order, as they were always written.
    std::sort(k.colors.begin(), k.colors.end(), [](const PoseScratch::ColorWrite& a, const PoseScratch::ColorWrite& b) {
        if (a.target != b.target)
            return std::less<Transform*>()(a.target, b.target);
        return *a.property < *b.property;
    });

    // The current value is read only for a vector the pose writes in part.
    auto merge = [](auto readBase, const std::optional<float>(&v)[3], bool& any) {
        any = v[0] || v[1] || v[2];
        if (!any)
            return Vector3(0);
        Vector3 base = v[0] && v[1] && v[2] ? Vector3(0) : readBase();
        for (int i = 0; i < 3; ++i)
            if (v[i])
                base[i] = *v[i];
        return base;
    };
    for (auto& p : k.poses) {
        Transform* t = p.target;
        bool any = false;
        Vector3 pos = merge([t] { return t->localPosition(); }, p.position, any);
        if (any)
            t->SetLocalPosition(pos);
        Vector3 scale = merge([t] { return t->localScale(); }, p.scale, any);
        if (any)
            t->SetLocalScale(scale);
        if (p.rotation[0] || p.rotation[1] || p.rotation[2] || p.rotation[3]) {
            Quaternion q = t->localRotation();
            if (p.rotation[0])
                q.x = *p.rotation[0];
            if (p.rotation[1])
                q.y = *p.rotation[1];
            if (p.rotation[2])
                q.z = *p.rotation[2];
            if (p.rotation[3])
                q.w = *p.rotation[3];
            const float n = glm::length(q);
            if (n > 1e-6f)
                t->SetLocalRotation(q / n);
        }
        Vector3 euler = merge([t] { return t->localEulerAngles(); }, p.euler, any);
        if (any)
            t->SetLocalEulerAngles(euler);
    }
    for (auto& w : k.colors) {
        auto* r = w.target->gameObject()->GetComponent<Renderer>();
        MaterialPtr m = r ? r->material() : nullptr;
        if (!m)
            continue;
        Color col = m->GetColor(*w.property);
        if (w.comps[0])
            col.r = *w.comps[0];
        if (w.comps[1])
            col.g = *w.comps[1];
        if (w.comps[2])
            col.b = *w.comps[2];
        if (w.comps[3])
            col.a = *w.comps[3];
        m->SetColor(*w.property, col);
    }
    for (auto& w : k.floats) {
        auto* r = w.target->gameObject()->GetComponent<Renderer>();
        if (MaterialPtr m = r ? r->material() : nullptr)
            m->SetFloat(*w.property, w.value);
    }
    // Flags last: switching an object off must not hide the other writes of this pose.
    // Their callbacks may change clips, so the flags are read out before any runs.
    size_t flags = 0;
    for (auto& p : k.poses)
        if (p.active)
            k.poses[flags++] = p;
    k.poses.resize(flags);
    Ref<Animation> self(this);
    for (auto& p : k.poses) {
        const bool on = *p.active > 0.5f;
        if (p.target->gameObject()->activeSelf() != on)
            p.target->gameObject()->SetActive(on);
    }
    if (self.Get())
        scratch_ = std::move(owned);
}

void RegisterAnimationClasses() {
    ClassRegistry::Register<Animation, Behaviour>("Animation");
}

}  // namespace engine
