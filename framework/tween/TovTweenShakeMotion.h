#pragma once
#include "framework/tween/TovTweenMotion.h"

namespace Tov::Base::Tween {

// Jitters the local (or anchored) position along one axis, growing with the elapsed
// time and dying away over the last quarter; ends back at its rest position.
class TovTweenShakeMotion : public TovTweenMotion {
protected:
    engine::Routine Loop() override;

private:
    engine::Vector3 ReadOrigin() const;
    void WritePosition(const engine::Vector3& p);
};

}  // namespace Tov::Base::Tween
