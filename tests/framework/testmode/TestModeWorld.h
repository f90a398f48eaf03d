/*
 * Gives the test mode tests a resource folder under the fixture's data home, announced through an
 * environment variable, and a counter for log lines. The configuration starts with both switches
 * off; a test that needs others calls WriteConfig again before it brings up TovBase.
 */
#pragma once
// A world with the framework's classes and a runtime configuration of the test's own.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UIClasses.h"
#include "framework/FrameworkClasses.h"
#include "tests/testing/WorldFixture.h"

class TestModeWorld : public WorldTest {
protected:
    TestModeWorld() {
        resources_ = std::filesystem::path(dataHome()) / "resources";
        std::filesystem::create_directories(resources_);
        ::setenv("BUSGAME_RESOURCES", resources_.c_str(), 1);
        engine::RegisterUIClasses();
        RegisterFrameworkClasses();
        // The tests scramble preference keys and values with this same name, so the two must stay
        // equal.
        engine::Application::SetProductName("Busgame");
        WriteConfig(false, false);
        // Comes last, so that log lines from the setup are not counted by a test.
        engine::Debug::ClearCapture();
    }
    ~TestModeWorld() override { ::unsetenv("BUSGAME_RESOURCES"); }

    void WriteConfig(bool forceTestModeOn, bool killOutgoingTraffic) {
        // The temporary stream replaces the old file and closes at the end of the statement, so
        // the file is complete on return.
        std::ofstream(resources_ / "TovBaseRuntimeData.json")
            << std::string(R"({"baseInformationData": {"forceTestModeOn": )") +
                   (forceTestModeOn ? "true" : "false") + R"(, "killOutgoingTraffic": )" +
                   (killOutgoingTraffic ? "true" : "false") + "}}";
    }

    // Counts the entries that contain the text; two hits within one entry count once.
    static int CountLog(const std::string& text) {
        int n = 0;
        for (auto& e : engine::Debug::Captured())
            if (e.message.find(text) != std::string::npos)
                n++;
        return n;
    }

    std::filesystem::path resources_;
};
