/*
 * Runs SDLAudioOutput::Open under two SDL driver names: with "dummy" the mix callback must fire
 * and see the rate the output reports, and with an unknown driver Open must give nothing and log
 * one line that is not an error.
 */
#include "engine/audio/sdl/SDLAudioOutput.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(SDLAudioOutputTest, PullsTheMixOnTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atomic<int> calls{0};
    std::atomic<int> rate{0};
    auto out = SDLAudioOutput::Open([&](float* samples, int frames, int sampleRate) {
        for (int i = 0; i < frames * 2; ++i) samples[i] = 0.25f;
        // Stored before the counter goes up, so once the test thread reads a non-zero count, the
        // rate is already set.
        rate = sampleRate;
        ++calls;
    });
    ASSERT_TRUE(out);
    // The dummy driver runs its callback in real time on its own thread.
    for (int i = 0; i < 200 && calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(calls.load(), 0);
    EXPECT_EQ(rate.load(), out->sampleRate());
}

TEST(SDLAudioOutputTest, NoDeviceRunsSilentWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Debug::ClearCapture();
    auto out = SDLAudioOutput::Open([](float*, int, int) {});
    EXPECT_FALSE(out);
    EXPECT_EQ(Debug::Captured().size(), 1u);
    EXPECT_TRUE(Debug::Contains("Audio: no output device, running silent"));
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

}  // namespace
}  // namespace engine
