#pragma once
// Copies of a 3D vector with components replaced, and a distance in the xy plane.
#include "engine/math/Math.h"

class Vector3Helper {
public:
    static engine::Vector3 ModifyX(engine::Vector3 v, float x) {
        v.x = x;
        return v;
    }
    static engine::Vector3 ModifyY(engine::Vector3 v, float y) {
        v.y = y;
        return v;
    }
    static engine::Vector3 ModifyZ(engine::Vector3 v, float z) {
        v.z = z;
        return v;
    }
    static engine::Vector3 ModifyXY(engine::Vector3 v, float x, float y) {
        v.x = x;
        v.y = y;
        return v;
    }
    static float DistanceInXYPlane(const engine::Vector3& a, const engine::Vector3& b) {
        return engine::Vec3::Distance(engine::Vector3(a.x, a.y, 0.0f), engine::Vector3(b.x, b.y, 0.0f));
    }
};
