#pragma once
// Screen metrics and display switches. Set by the app (window size) and by tests;
// reset to the defaults (1024 x 768 at 160 dpi, landscape left) by a new World.
namespace engine {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Screen {
public:
    static int width();
    static int height();
    // Sizes below 1 are raised to 1 (cameras divide by them).
    static void SetResolution(int width, int height, bool fullScreen = false);
    static float dpi();
    static void SetDpi(float dpi);
    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);

    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool autorotateToPortrait();
    static void SetAutorotateToPortrait(bool on);
    static bool autorotateToPortraitUpsideDown();
    static void SetAutorotateToPortraitUpsideDown(bool on);
    static bool autorotateToLandscapeLeft();
    static void SetAutorotateToLandscapeLeft(bool on);
    static bool autorotateToLandscapeRight();
    static void SetAutorotateToLandscapeRight(bool on);

    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    static void ResetToDefaults();
};

}  // namespace engine
