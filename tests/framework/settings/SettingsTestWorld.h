#pragma once
// A world of its own per test with a fresh data folder, and restarts: a new World is a
// new run of the game on the same device (same preferences file).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/testing/WorldFixture.h"

class SettingsTestWorld : public ::testing::Test {
protected:
    SettingsTestWorld() {
        engine::Debug::SetStderr(false);
        engine::Debug::ClearCapture();
        dataHome_ = testing_support::MakeFreshDataHome();
        world_ = std::make_unique<engine::World>();
    }
    ~SettingsTestWorld() override {
        world_.reset();
        testing_support::RemoveTree(dataHome_);
    }
    void Restart() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        engine::Debug::ClearCapture();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world_->Step(1.0f / 60.0f);
    }
    engine::World& world() { return *world_; }

private:
    std::string dataHome_;
    std::unique_ptr<engine::World> world_;
};
