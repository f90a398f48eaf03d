#pragma once
// Typed arguments of one tween; ToHash gives the keyed-argument table the tween
// package takes. Components fill one, change the fields they need and hand the
// table to a tween operation.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenArgs.h"

class TweenParams {
public:
    bool isLocal = false;
    engine::EaseType easeType = engine::EaseType::linear;
    std::optional<std::string> onComplete;  // an empty name still counts as set
    engine::Ref<engine::GameObject> onCompleteTarget;
    std::optional<engine::Value> onCompleteParams;
    std::optional<std::string> onUpdate;
    engine::Ref<engine::GameObject> onUpdateTarget;
    float delay = 0.0f;
    float time = 1.0f;
    float speed = 0.0f;
    engine::Vector3 amount{0.0f};
    engine::Vector3 position{0.0f};
    engine::Vector3 scale{0.0f};
    engine::Vector3 rotation{0.0f};
    std::optional<engine::Value> from;
    std::optional<engine::Value> to;
    std::optional<std::string> name;
    engine::LoopType loopType = engine::LoopType::none;

    // The key texts and their order are fixed; the ease and loop types go in as ints.
    engine::TweenArgs ToHash() const;
};
