#pragma once
// What the controls' tests share: touch records as the input detector sends them.
#include <memory>

#include "engine/core/Value.h"
#include "engine/math/Math.h"
#include "toolkit/input/InputDetectorTouch.h"

namespace controls_test {

inline engine::Value TouchValue(int fingerId, const engine::Vector2& position) {
    auto record = std::make_shared<InputDetectorTouch>();
    record->fingerId = fingerId;
    record->position = position;
    return engine::Value::FromRecord(record);
}

}  // namespace controls_test
