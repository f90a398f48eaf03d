#pragma once
// The poster's corner: holding it announces a hold; lifting the finger, or pulling it
// away off every detector, tears the poster off.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Value.h"
#include "toolkit/DispatchingBehaviour.h"

class PosterTearingArea : public DispatchingBehaviour {
public:
    // World units between the area and the finger (at the area's depth) beyond which a
    // finger pulled off every detector tears the poster.
    static constexpr float kTearDistance = 0.5f;
    int fingerid = -1;

    void OnTouch(const engine::Value& touch);
    void OnTouchMove(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    void OnTouchMoveAnywhere(const engine::Value& touch);

    static void describe(engine::ClassBuilder<PosterTearingArea>& b);
};
