/*
 * Before a test body runs, stderr logging is switched off, the log capture is emptied and a unique
 * data folder is made, and only then is the world built. Teardown runs the other way round.
 */
#include "tests/testing/WorldFixture.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace testing_support {

std::string MakeFreshDataHome() {
    // The root is read once, before the first test repoints the variable.
    static const std::string root = [] {
        const char* env = std::getenv("BUSGAME_DATA_HOME");
        // An empty variable counts as unset.
        std::string r = env && *env ? env : std::filesystem::temp_directory_path().string();
        std::error_code ec;
        std::filesystem::create_directories(r, ec);
        return r;
    }();
    std::string pattern = root + "/worldtest-XXXXXX";
    std::string dir;
    if (char* made = mkdtemp(pattern.data()))
        dir = made;
    if (dir.empty()) {
        ADD_FAILURE() << "cannot make a data folder under " << root;
        dir = root;
    }
    setenv("BUSGAME_DATA_HOME", dir.c_str(), 1);
    return dir;
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace testing_support

namespace {
std::string PrepareTest() {
    engine::Debug::SetStderr(false);
    engine::Debug::ClearCapture();
    return testing_support::MakeFreshDataHome();
}
}  // namespace

// Members initialise in declaration order, so dataHome_ must stay declared before worldPtr_, and
// worldPtr_ before the reference bound to it.
WorldTest::WorldTest()
    : dataHome_(PrepareTest()), worldPtr_(std::make_unique<engine::World>()), world(*worldPtr_) {}

WorldTest::~WorldTest() {
    // Without this reset the world would outlive the folder, since members are destroyed after
    // this body.
    worldPtr_.reset();
    testing_support::RemoveTree(dataHome_);
}

void WorldTest::Step(int n, float dt) {
    world.StepFrames(n, dt);
}
