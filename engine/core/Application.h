#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    enum class Platform { Desktop, Android, IPhone, Editor };
    static Platform platform();
    static void SetPlatform(Platform p);  // tests and --platform emulate other platforms
    static bool isEditor() { return platform() == Platform::Editor; }
    static bool isMobilePlatform() {
        return platform() == Platform::Android || platform() == Platform::IPhone;
    }
    static bool isDebugBuild();
    static void SetDebugBuild(bool debug);

    static std::string productName();
    static void SetProductName(const std::string& name);
    // $BUSGAME_DATA_HOME, else $XDG_DATA_HOME/<product>, else ~/.local/share/<product>.
    static std::string persistentDataPath();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool run);
    static void Quit();
    static bool quitRequested();
    // Allow-listed schemes (http, https, mailto, market, itms-apps); never through a shell.
    // Recorded (tests read OpenedURLs); the desktop opener is installed by the app.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();
    static void SetURLOpener(std::function<void(const std::string&)> opener);
    static std::string version();
    static void SetVersion(const std::string& version);

    // Back to the defaults (desktop, not quitting, no URLs opened); every new World does this.
    // The product name and the URL opener are process facts and stay.
    static void ResetState();
};

class SystemInfo {
public:
    static std::string deviceModel();
    static void SetDeviceModel(const std::string& model);
    static std::string deviceUniqueIdentifier();
    static std::string operatingSystem();
};

}  // namespace engine
