/*
 * Holds one process-wide set of pixel-perfect settings, replaced whole by Set and returned to
 * defaults by Clear.
 */
#include "engine/sprite2d/PixelPerfect.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {
namespace {
struct State {
    bool exists = false;
    float k = 1, d = 0;
    bool ortho = true;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void PixelPerfect::Set(float scaleK, float scaleD, bool cameraIsOrthographic) {
    state() = {true, scaleK, scaleD, cameraIsOrthographic};
}
void PixelPerfect::Clear() {
    state() = State{};
}
bool PixelPerfect::exists() {
    return state().exists;
}
float PixelPerfect::scaleK() {
    return state().k;
}
float PixelPerfect::scaleD() {
    return state().d;
}
bool PixelPerfect::cameraIsOrthographic() {
    return state().ortho;
}

// The absolute value makes depths in front and behind count alike: 90 degrees at depth 10 or -10
// gives tan(45) * 10 = 10.
float PixelPerfect::PerspectivePixelScale(float fieldOfViewDegrees, float depth) {
    return std::fabs(std::tan(fieldOfViewDegrees * 0.5f * Mathf::Deg2Rad) * depth);
}

}  // namespace engine
