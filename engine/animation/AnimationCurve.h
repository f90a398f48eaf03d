#pragma once
// A keyframed float curve: cubic Hermite segments between keys, from each key's out
// tangent to the next key's in tangent. An infinite tangent holds the key's value up to
// the next key (stepped curves, e.g. active flags).
#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight lines through the points: each key's tangents are the slopes of its segments.
    static AnimationCurve Linear(const std::vector<std::pair<float, float>>& points);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return Linear({{t0, v0}, {t1, v1}});
    }
    // Smooth through the points (Catmull-Rom-like tangents, flat at both ends).
    static AnimationCurve Smooth(const std::vector<std::pair<float, float>>& points);
    // Each value held until the next point.
    static AnimationCurve Steps(const std::vector<std::pair<float, float>>& points);
    static AnimationCurve Constant(float t0, float t1, float value) {
        return Steps({{t0, value}, {t1, value}});
    }

    void AddKey(const Keyframe& key);
    void AddKey(float time, float value) { AddKey(Keyframe{time, value, 0, 0}); }

    // Before the first key its value, after the last key the last value; 0 without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
