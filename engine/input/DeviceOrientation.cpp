/*
 * Maps an orientation value to a constant string that the caller need not free.
 */
#include "engine/input/DeviceOrientation.h"

namespace engine {

const char* DeviceOrientationName(DeviceOrientation orientation) {
    switch (orientation) {
        case DeviceOrientation::Unknown:
            return "Unknown";
        case DeviceOrientation::Portrait:
            return "Portrait";
        case DeviceOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case DeviceOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case DeviceOrientation::LandscapeRight:
            return "LandscapeRight";
        case DeviceOrientation::FaceUp:
            return "FaceUp";
        case DeviceOrientation::FaceDown:
            return "FaceDown";
    }
    // Reached only by a value outside the enum, such as a cast of 7; every enumerator returns
    // inside the switch.
    return "Unknown";
}

}  // namespace engine
