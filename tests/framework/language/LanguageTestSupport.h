#pragma once
// A world whose device speaks a chosen language, and a way to wait for the parse thread.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/language/DeviceLanguage.h"
#include "platform/language/FakeDeviceLanguage.h"
#include "tests/testing/WorldFixture.h"

inline const std::string kTestModule = "testing/LanguageTest";

class LanguageWorldTest : public WorldTest {
protected:
    void SpeakDevice(const std::string& systemLanguage, const std::string& localeText) {
        platform::DeviceLanguage::SetService(
            std::make_unique<platform::FakeDeviceLanguage>(systemLanguage, localeText, systemLanguage));
    }
    // Steps frames until done() holds; the worker thread runs on real time, so each frame
    // gives it a moment. Returns the number of frames stepped, or -1 when it never held.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step();
            if (done())
                return frame;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
};
