/*
 * Replaces only the value read and written; timing and easing stay inherited.
 */
#pragma once
#include "framework/tween/TovTweenMotion.h"

namespace Tov::Base::Tween {

class TovTweenScaleMotion : public TovTweenMotion {
protected:
    engine::Vector3 ReadValue() const override;
    void WriteValue(const engine::Vector3& value) override;
};

}  // namespace Tov::Base::Tween
