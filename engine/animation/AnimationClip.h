#pragma once
// A named keyframe clip: float curves bound to properties of the animated object or of
// an object under it, and events that call a handler by name at set times.
//
// Bound properties (path "" is the animated object, "FX/Lid" an object under it):
//   localPosition.x|y|z, localScale.x|y|z,
//   localEulerAngles.x|y|z (degrees), localRotation.x|y|z|w (quaternion),
//   active (above 0.5: active),
//   material.<name> (float property), material.<name>.r|g|b|a (colour property),
//   on the object's renderer's own material.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Value.h"

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    Value parameter;  // none: the handler is called without an argument
};

// A property of the animated object's tree, parsed once when the curve is set.
struct AnimationBinding {
    enum class Kind { Position, Euler, Rotation, Scale, Active, MaterialFloat, MaterialColor, Invalid };
    std::string path;
    std::string property;
    Kind kind = Kind::Invalid;
    int component = 0;  // x y z w / r g b a
    std::string materialProperty;
    AnimationCurve curve;

    static AnimationBinding Parse(const std::string& path, const std::string& property);
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {});
    static std::shared_ptr<AnimationClip> Create(std::string name) {
        return std::make_shared<AnimationClip>(std::move(name));
    }

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // The set length, else the end of the last curve or event.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    float frameRate = 60;
    WrapMode wrapMode = WrapMode::Default;

    // Replaces a curve of the same path and property. An unknown property logs an error
    // and is left out.
    void SetCurve(const std::string& path, const std::string& property, const AnimationCurve& curve);
    void ClearCurves() { curves_.clear(); }
    const std::vector<AnimationBinding>& curves() const { return curves_; }

    // Kept in time order (events at the same time in the order added).
    void AddEvent(const AnimationEvent& event);
    void AddEvent(float time, const std::string& functionName, const Value& parameter = {}) {
        AddEvent(AnimationEvent{time, functionName, parameter});
    }
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    std::string name_;
    float length_ = -1;
    std::vector<AnimationBinding> curves_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine
