#include "toolkit/platform/AndroidFacebookLauncher.h"

#include "engine/core/Application.h"

bool AndroidFacebookLauncher::OpenUrl(const std::string& url) {
    if (engine::Application::platform() != engine::Application::Platform::Android)
        return false;
    return StartViewForFacebookAppUrl(url);
}

bool AndroidFacebookLauncher::StartViewForFacebookAppUrl(const std::string& url) {
    // This build runs on a desktop even when it plays Android: the desktop opener
    // stands in for the view intent, and an unaccepted scheme counts as no app found.
    return engine::Application::OpenURL(url);
}
