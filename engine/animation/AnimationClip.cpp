/*
 * Turns path and property strings into typed bindings and stores them with a clip's timed events.
 * SetCurve parses before it stores, so a property that fails to parse never enters curves_. Length
 * is worked out from both lists on each call unless one was set.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Gives the position of a one-letter string in letters, or -1 for an empty, longer or unlisted
// one.
int Axis(const std::string& s, const char* letters) {
    if (s.size() != 1)
        return -1;
    for (int i = 0; letters[i]; ++i)
        if (s[0] == letters[i])
            return i;
    return -1;
}

}  // namespace

// Splits at the first dot; kind stays Invalid unless a branch accepts the whole name, and
// component may then be -1.
AnimationBinding AnimationBinding::Parse(const std::string& path, const std::string& property) {
    AnimationBinding b;
    b.path = path;
    b.property = property;
    const auto dot = property.find('.');
    const std::string head = property.substr(0, dot);
    const std::string tail = dot == std::string::npos ? std::string() : property.substr(dot + 1);
    using K = Kind;
    if (head == "localPosition" || head == "localScale" || head == "localEulerAngles") {
        b.component = Axis(tail, "xyz");
        if (b.component >= 0)
            b.kind = head == "localPosition" ? K::Position : head == "localScale" ? K::Scale : K::Euler;
    } else if (head == "localRotation") {
        b.component = Axis(tail, "xyzw");
        if (b.component >= 0)
            b.kind = K::Rotation;
    } else if (property == "active" || property == "m_IsActive") {
        b.kind = K::Active;
    } else if (head == "material" && !tail.empty()) {
        // The last dot decides: "material._Tint.g" gives colour "_Tint", channel 1, while
        // "material.r" has no second dot and is a float named "r".
        const auto last = tail.rfind('.');
        const int channel = last == std::string::npos ? -1 : Axis(tail.substr(last + 1), "rgba");
        if (channel >= 0) {
            b.kind = K::MaterialColor;
            b.component = channel;
            b.materialProperty = tail.substr(0, last);
        } else {
            b.kind = K::MaterialFloat;
            b.materialProperty = tail;
        }
    }
    return b;
}

AnimationClip::AnimationClip(std::string name) : name_(std::move(name)) {}

float AnimationClip::length() const {
    // Zero counts as a set length; a negative value means derive it.
    if (length_ >= 0)
        return length_;
    float end = 0;
    for (const auto& c : curves_) end = std::max(end, c.curve.endTime());
    for (const auto& e : events_) end = std::max(end, e.time);
    return end;
}

void AnimationClip::SetCurve(const std::string& path, const std::string& property,
                             const AnimationCurve& curve) {
    AnimationBinding b = AnimationBinding::Parse(path, property);
    if (b.kind == AnimationBinding::Kind::Invalid) {
        Debug::LogError("AnimationClip " + name_ + ": unknown property '" + property + "'");
        return;
    }
    b.curve = curve;
    for (auto& c : curves_) {
        // Overwriting in place keeps the binding's position in the list.
        if (c.path == path && c.property == property) {
            c = std::move(b);
            return;
        }
    }
    curves_.push_back(std::move(b));
}

void AnimationClip::AddEvent(const AnimationEvent& event) {
    // upper_bound lands past equal times: adding 1 to 0.5, 1, 2 inserts at index 2.
    auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, event);
}

}  // namespace engine
