/*
 * Stores the display settings in one process-wide struct that the static accessors read and write.
 * Setters only record a value: nothing here calls the platform, and no setting changes another.
 * The reset callback added in RenderClasses.cpp calls ResetToDefaults.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {

// These initializers are the defaults that ResetToDefaults restores, so a new field needs only its
// initializer here to be reset too.
struct ScreenState {
    int width = 1024;
    int height = 768;
    float dpi = 160;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

ScreenState& state() {
    static ScreenState s;
    return s;
}

}  // namespace

int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Each side is raised separately: 0 x 600 is stored as 1 x 600.
    state().width = std::max(1, width);
    state().height = std::max(1, height);
    state().fullScreen = fullScreen;
}

float Screen::dpi() {
    return state().dpi;
}
void Screen::SetDpi(float dpi) {
    state().dpi = dpi;
}
bool Screen::fullScreen() {
    return state().fullScreen;
}
void Screen::SetFullScreen(bool fullScreen) {
    state().fullScreen = fullScreen;
}

ScreenOrientation Screen::orientation() {
    return state().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    // Width and height are not swapped; a caller that turns the screen sets the resolution itself.
    state().orientation = orientation;
}
bool Screen::autorotateToPortrait() {
    return state().portrait;
}
void Screen::SetAutorotateToPortrait(bool on) {
    state().portrait = on;
}
bool Screen::autorotateToPortraitUpsideDown() {
    return state().portraitUpsideDown;
}
void Screen::SetAutorotateToPortraitUpsideDown(bool on) {
    state().portraitUpsideDown = on;
}
bool Screen::autorotateToLandscapeLeft() {
    return state().landscapeLeft;
}
void Screen::SetAutorotateToLandscapeLeft(bool on) {
    state().landscapeLeft = on;
}
bool Screen::autorotateToLandscapeRight() {
    return state().landscapeRight;
}
void Screen::SetAutorotateToLandscapeRight(bool on) {
    state().landscapeRight = on;
}

int Screen::sleepTimeout() {
    return state().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
    state().sleepTimeout = timeout;
}

void Screen::ResetToDefaults() {
    // Assigns over the existing object, so every field goes back at once, including those set by
    // SetResolution and SetDpi.
    state() = ScreenState();
}

}  // namespace engine
