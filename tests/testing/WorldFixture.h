#pragma once
// A fresh engine world per test: log to the capture only, and a persistent-data
// folder of its own (BUSGAME_DATA_HOME, set before the world exists).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"

namespace testing_support {

// Makes a new empty folder under the test's data root ($BUSGAME_DATA_HOME as ctest
// sets it, else the system temp folder) and points BUSGAME_DATA_HOME at it.
std::string MakeFreshDataHome();
void RemoveTree(const std::string& path);

}  // namespace testing_support

class WorldTest : public ::testing::Test {
protected:
    static constexpr float kFrameDt = 0.02f;  // one fixed step per frame

    WorldTest();
    ~WorldTest() override;

    // n frames of dt seconds each.
    void Step(int n = 1, float dt = kFrameDt);
    const std::string& dataHome() const { return dataHome_; }

private:
    std::string dataHome_;
    std::unique_ptr<engine::World> worldPtr_;

protected:
    engine::World& world;
};
