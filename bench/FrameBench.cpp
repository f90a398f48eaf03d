// The cost of a headless frame of "newdriving3": idle at the first bus stop, and
// driving on the steering script the content tests drive with (so the bus stays on the
// road and patches stream); the scene build; the process start-up to the first frame.
// Counters: heap allocations per frame (operator new is counted here).
//
// `frame_bench --callgrind MODE FRAMES` (MODE idle or driving) skips Google Benchmark:
// it prepares the scene, then collects FRAMES frames only (bench/frame_callgrind.sh).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/ScriptInputAdapter.h"
#include "app/ScriptRunner.h"
#include "content/Build.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// Set while the measured frames run: `break operator new if frame_bench_measuring` in gdb
// stops at each steady-state allocation.
extern "C" {
volatile int frame_bench_measuring = 0;
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSeed = 88;

std::string DriveScript() {
    std::ifstream in(std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/drive.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One world with the driving scene loaded; Frame() ticks the script (if any) and steps.
class DrivingScene {
public:
    explicit DrivingScene(bool driving) {
        const std::string data = (std::filesystem::temp_directory_path() / "busgame_frame_bench").string();
        std::filesystem::create_directories(data);
        setenv("BUSGAME_DATA_HOME", data.c_str(), 1);
        engine::Debug::SetStderr(false);
        world_ = std::make_unique<engine::World>();
        content::RegisterBuild();
        engine::Random::InitState(kSeed);
        engine::Screen::SetResolution(1024, 768);
        if (driving) {
            std::string error;
            auto known = [](const std::string& k) {
                return app::ScriptInputAdapter::KeyFromName(k) != engine::KeyCode::None;
            };
            auto commands = app::InputScript::Parse(DriveScript(), &error, known);
            if (!commands) {
                std::fprintf(stderr, "drive script: %s\n", error.c_str());
                std::exit(2);
            }
            runner_ = std::make_unique<app::ScriptRunner>(std::move(*commands), input_);
            listener_ = engine::Debug::AddListener([this](const engine::LogEntry& e) { runner_->OnLog(e.message); });
        }
        engine::SceneManager::LoadScene("newdriving3");
        // Driving: past the stop and the throttle into steady steering; idle: settled.
        const double warmup = driving ? 12.0 : 2.0;
        while (now_ < warmup) Frame();
        if (runner_ && runner_->failures() > 0) {
            std::fprintf(stderr, "the drive script failed a step\n");
            std::exit(3);
        }
    }
    ~DrivingScene() {
        if (listener_)
            engine::Debug::RemoveListener(listener_);
        world_.reset();
        engine::Debug::ClearCapture();
    }

    void Frame() {
        if (runner_)
            runner_->Tick(now_);
        world_->Step(kDt);
        ++frames_;
        now_ = frames_ * static_cast<double>(kDt);
        // The log capture grows with every line; a long run must not measure that.
        if (frames_ % 256 == 0)
            engine::Debug::ClearCapture();
    }

private:
    std::unique_ptr<engine::World> world_;
    app::ScriptInputAdapter input_;
    std::unique_ptr<app::ScriptRunner> runner_;
    int listener_ = 0;
    long long frames_ = 0;
    double now_ = 0;
};

void RunFrames(benchmark::State& state, bool driving) {
    DrivingScene scene(driving);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        scene.Frame();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_FrameIdle(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_FrameDriving(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_FrameDriving)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// A fresh world, the build registered, the scene loaded and its first frame run.
void BM_SceneBuild(benchmark::State& state) {
    engine::Debug::SetStderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        content::RegisterBuild();
        engine::Random::InitState(kSeed);
        engine::Screen::SetResolution(1024, 768);
        state.ResumeTiming();
        engine::SceneManager::LoadScene("newdriving3");
        world->Step(kDt);
        state.PauseTiming();
        world.reset();
        engine::Debug::ClearCapture();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneBuild)->Unit(benchmark::kMillisecond);

// The whole process: dynamic loading, registration, the scene and one frame (wall time).
void BM_StartupToFirstFrame(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() / "busgame_frame_bench").string();
    const std::string cmd = "BUSGAME_DATA_HOME=" + data + " " + std::string(BUSGAME_BINARY) +
                            " --headless --scene newdriving3 --seed 88 --seconds 0.016 > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("busgame failed");
            break;
        }
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

int CallgrindRun(const std::string& mode, int frames) {
    DrivingScene scene(mode == "driving");
    const long long before = g_allocations.load();
    CALLGRIND_TOGGLE_COLLECT;
    frame_bench_measuring = 1;
    for (int i = 0; i < frames; ++i) scene.Frame();
    frame_bench_measuring = 0;
    CALLGRIND_TOGGLE_COLLECT;
    const long long allocations = g_allocations.load() - before;
    std::printf("frames %d allocations %lld per-frame %.1f\n", frames, allocations,
                static_cast<double>(allocations) / frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--callgrind")
        return CallgrindRun(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
