#include "app/App.h"
#include "platform/webview/gtk/WebKitGtkViewFactory.h"

int main(int argc, char** argv) {
    platform::WebKitGtkViewFactory::Register();
    return app::App::Main(std::vector<std::string>(argv + 1, argv + argc));
}
