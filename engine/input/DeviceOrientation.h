#pragma once

namespace engine {

// 0 is the engine's value for an orientation not yet known.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

const char* DeviceOrientationName(DeviceOrientation orientation);

}  // namespace engine
