#include "app/App.h"

int main(int argc, char** argv) {
    return app::App::Main(std::vector<std::string>(argv + 1, argv + argc));
}
