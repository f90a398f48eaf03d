/*
 * Gives the web view service a maker function that loads a shared module from the executable's own
 * folder and calls its entry to get a factory. Registering loads nothing. The entry or the load
 * error stays in statics, so later calls reuse the first outcome.
 */
#include "app/DesktopWebView.h"

#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/webview/WebView.h"

namespace app {
namespace {

constexpr const char* kModuleName = "libbusgame_webkit.so";
constexpr const char* kEntryName = "busgame_webkit_create";

// The module lives beside the executable, never on a search path.
std::string ModulePath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    if (n <= 0)
        return {};
    std::string exe(buffer, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    // The slash is kept: "/opt/game/busgame" becomes "/opt/game/libbusgame_webkit.so".
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1) + kModuleName;
}

std::unique_ptr<platform::IWebViewFactory> LoadDesktopFactory(std::string* error) {
    using Entry = platform::IWebViewFactory* (*)(std::string*);
    static Entry entry = nullptr;
    static std::string loadError;
    // A failed load leaves a text in loadError, which bars a second try.
    if (!entry && loadError.empty()) {
        const std::string path = ModulePath();
        // GTK cannot be unloaded: the module stays for the process.
        void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = path.empty() ? "the executable's folder is unknown" : dlerror();
            loadError = std::string("cannot load the desktop view ") + kModuleName + ": " + (why ? why : "?");
        } else if (!(entry = reinterpret_cast<Entry>(dlsym(handle, kEntryName)))) {
            loadError = std::string("the desktop view ") + kModuleName + " has no " + kEntryName;
        }
    }
    if (!entry) {
        if (error)
            *error = loadError;
        return nullptr;
    }
    // The caller owns the result, and a null from the entry becomes an empty pointer.
    return std::unique_ptr<platform::IWebViewFactory>(entry(error));
}

}  // namespace

void RegisterDesktopWebView() {
    platform::WebViewService::SetDesktopFactoryMaker(&LoadDesktopFactory);
}

}  // namespace app
