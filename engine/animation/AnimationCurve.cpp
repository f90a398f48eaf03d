/*
 * Builds keyframed curves and samples them. The constructor sorts the keys and AddKey inserts in
 * order, because the binary searches in AddKey and Evaluate need keys_ ascending by time. Linear
 * and Smooth construct the curve first and derive tangents afterwards, so that neighbours in the
 * vector are also neighbours in time.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep the order they were given in.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
    AnimationCurve c(std::move(keys));
    auto& k = c.keys_;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        const float dt = k[i + 1].time - k[i].time;
        // Two points at the same time get slope 0 instead of a division by zero. Points (0, 0) and
        // (2, 4) give 2 on both sides of the segment, which makes the cubic a straight line.
        const float slope = dt > 0 ? (k[i + 1].value - k[i].value) / dt : 0.0f;
        k[i].outTangent = slope;
        k[i + 1].inTangent = slope;
    }
    return c;
}

AnimationCurve AnimationCurve::Smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
    AnimationCurve c(std::move(keys));
    auto& k = c.keys_;
    // The end keys are skipped and keep their zero tangents. For (0, 0), (1, 1), (2, 4) the middle
    // key gets (4 - 0) / (2 - 0) = 2.
    for (size_t i = 1; i + 1 < k.size(); ++i) {
        const float dt = k[i + 1].time - k[i - 1].time;
        const float slope = dt > 0 ? (k[i + 1].value - k[i - 1].value) / dt : 0.0f;
        k[i].inTangent = k[i].outTangent = slope;
    }
    return c;
}

AnimationCurve AnimationCurve::Steps(const std::vector<std::pair<float, float>>& points) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<Keyframe> keys;
    for (auto [t, v] : points) keys.push_back({t, v, inf, inf});
    return AnimationCurve(std::move(keys));
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // The new key goes after existing keys of the same time.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    if (!(time > keys_.front().time))
        return keys_.front().value;  // NaN too
    if (time >= keys_.back().time)
        return keys_.back().value;
    // Time now lies strictly between the first and last key, so next is neither begin() nor end()
    // and both neighbours exist.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float dt = b.time - a.time;
    if (!(dt > 0))
        return b.value;
    // Must come before the cubic, where infinity times a zero weight would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;
    // s runs from 0 to 1 over the segment, so tangents per second are scaled by dt below. Halfway
    // between values 0 and 4 with flat tangents, h01 is 0.5 and the result 2.
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
