#pragma once
// The sprite toolkit's pixel-perfect settings: absent until the content sets them.
// Class-wide; a new World clears them (after RegisterSprite2DClasses).
namespace engine {

class PixelPerfect {
public:
    // Scale k, plus depth factor d times the object's world z when the camera is not
    // orthographic.
    static void Set(float scaleK, float scaleD, bool cameraIsOrthographic);
    static void Clear();
    static bool exists();
    static float scaleK();
    static float scaleD();
    static bool cameraIsOrthographic();

    // The perspective counterpart of an orthographic size: half the view height, in
    // world units, of a camera with this vertical field of view at this depth.
    static float PerspectivePixelScale(float fieldOfViewDegrees, float depth);
};

}  // namespace engine
