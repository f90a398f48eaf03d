/*
 * Registers the desktop web view before the app starts, then passes on the arguments without the
 * program name.
 */
#include "app/App.h"
#include "app/DesktopWebView.h"

int main(int argc, char** argv) {
    app::RegisterDesktopWebView();
    return app::App::Main(std::vector<std::string>(argv + 1, argv + argc));
}
