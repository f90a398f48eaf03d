#pragma once
// Opens a link through an app that can show it (an Android build's view intent).
#include <string>

class AndroidFacebookLauncher {
public:
    // False on every platform but Android, and when no app can show the link.
    static bool OpenUrl(const std::string& url);

private:
    static bool StartViewForFacebookAppUrl(const std::string& url);
};
