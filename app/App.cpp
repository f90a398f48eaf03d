/*
 * Runs the game from command line to exit code. Main parses the options and hands them to Run,
 * which checks the log, report, script and scene before it opens a window or loads anything. The
 * frame loop then feeds window events and script commands into the world, steps it, and draws and
 * saves what is due. After the loop come the remaining screenshots, a final pause, the report and
 * the exit code. Failed outputs are counted in one place, and logged exceptions outrank them in
 * the result.
 */
#include "app/App.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/InputScript.h"
#include "app/RunReport.h"
#include "app/ScriptInputAdapter.h"
#include "app/ScriptRunner.h"
#include "app/WebViewHost.h"
#include "content/Build.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/sdl/SDLAudioOutput.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"
#include "engine/input/sdl/SDLInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"
#include "platform/webview/WebView.h"
#ifdef BUSGAME_HAS_UI
#include "engine/ui/UISystem.h"
#endif

namespace app {
namespace {

using engine::Debug;

// Simulated times are sums of dt; compare with a margin far below one frame.
constexpr double kTimeEpsilon = 1e-6;
// Real frame times above this (a stalled or dragged window) are cut to it.
constexpr double kMaxWindowDt = 0.1;
// Frames still run after the close button, so that the Escape it sends is seen.
constexpr int kFramesAfterClose = 2;

void Usage(const std::string& message) {
    std::cerr << "busgame: " << message << "\n";
}

// Whether the report can be written, checked before the run as the log is; a file made
// for the check goes again.
bool CanWrite(const std::string& path) {
    std::error_code ec;
    // Noted before the probe, because opening for append creates a missing file; append mode also
    // leaves the contents of an existing report as they were.
    const bool existed = std::filesystem::exists(path, ec);
    bool ok = false;
    {
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        ok = static_cast<bool>(probe);
    }
    if (ok && !existed)
        std::filesystem::remove(path, ec);
    return ok;
}

// The key names a script's key commands take (spaces may be written as '_').
std::string KeyListText() {
    std::string out = "\nKeys for key, keydown and keyup (case is ignored):\n ";
    size_t column = 1;
    for (int k = 0; k < engine::kKeyCodeCount; ++k) {
        std::string name = engine::KeyCodeName(static_cast<engine::KeyCode>(k));
        // Codes without a name cannot be typed in a script, so they are left out.
        if (name.empty())
            continue;
        std::replace(name.begin(), name.end(), ' ', '_');
        // Wraps at 88 columns, counting the space before each name: at column 82 a name of five
        // letters just fits, at 83 it starts a new line.
        if (column + name.size() + 1 > 88) {
            out += "\n ";
            column = 1;
        }
        out += " " + name;
        column += name.size() + 1;
    }
    return out + "\n";
}

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    // An empty file succeeds with an empty text: copying nothing marks the string stream as
    // failed, but only the input stream is tested.
    return !in.bad();
}

engine::Application::Platform PlatformFromName(const std::string& name) {
    if (name == "android")
        return engine::Application::Platform::Android;
    if (name == "ios")
        return engine::Application::Platform::IPhone;
    if (name == "editor")
        return engine::Application::Platform::Editor;
    // Any other name, the empty one included, means desktop.
    return engine::Application::Platform::Desktop;
}

// SDL's audio thread pulls the engine's mix (the mixer locks itself).
void PullAudio(float* out, int frames, int sampleRate) {
    engine::AudioMixer::Instance().Mix(out, frames, sampleRate);
}

}  // namespace

// Bad options end with the usage code before Run is reached; help goes to standard output and
// counts as success.
int App::Main(const std::vector<std::string>& args) {
    std::string error;
    std::optional<AppOptions> options = AppOptions::Parse(args, &error);
    if (!options) {
        Usage(error + " (see --help)");
        return kExitUsage;
    }
    if (options->help) {
        std::cout << AppOptions::HelpText() << KeyListText();
        return kExitOk;
    }
    return Run(*options);
}

// Returns the process exit code. The optional registerExtra runs right after the build is
// registered and before the scenes are counted, so scenes it adds can be listed and started.
int App::Run(const AppOptions& o, const std::function<void()>& registerExtra) {
    Debug::ClearCapture();
    if (!o.log.empty() && !Debug::OpenFile(o.log)) {
        Usage("cannot open the log file " + o.log);
        return kExitUsage;
    }
    if (!o.report.empty() && !CanWrite(o.report)) {
        Usage("cannot write the report file " + o.report);
        return kExitUsage;
    }
    // Closes the log on each return below. It is declared before the world, so it is destroyed
    // after it, and objects that log while being torn down still reach the file.
    struct CloseLog {
        bool on;
        ~CloseLog() {
            if (on)
                Debug::CloseFile();
        }
    } closeLog{!o.log.empty()};

    // The script is read and checked before anything runs: a bad line is a usage error.
    std::vector<ScriptCommand> commands;
    if (!o.script.empty()) {
        std::string text, error;
        if (!ReadFile(o.script, &text)) {
            Usage("cannot read the script " + o.script);
            return kExitUsage;
        }
        // Lets the parser reject an unknown key name now, with a usage error, rather than in the
        // middle of the run.
        auto known = [](const std::string& k) {
            return ScriptInputAdapter::KeyFromName(k) != engine::KeyCode::None;
        };
        auto parsed = InputScript::Parse(text, &error, known);
        if (!parsed) {
            Usage("script " + o.script + ": " + error);
            return kExitUsage;
        }
        commands = std::move(*parsed);
    }
    // Found out here because the need for OpenGL is decided before the commands are moved into the
    // runner.
    bool scriptShots = false;
    for (const ScriptCommand& c : commands) scriptShots |= c.kind == ScriptCommand::Kind::Screenshot;

    engine::World world;
    content::RegisterBuild();
    if (registerExtra)
        registerExtra();
    engine::Application::SetPlatform(PlatformFromName(o.platform));
    // Seeded before the scene loads, so that random choices made during loading repeat as well.
    // Without a seed the generator is left as it is.
    if (o.seed)
        engine::Random::InitState(*o.seed);

    std::string startScene = o.scene;
    const int sceneCount = engine::SceneManager::sceneCountInBuildSettings();
    // Comes before the scene and display checks, so listing works without a display, and an empty
    // build prints nothing and succeeds.
    if (o.listScenes) {
        for (int i = 0; i < sceneCount; ++i)
            std::cout << engine::SceneManager::NameOfBuildIndex(i) << "\n";
        return kExitOk;
    }
    if (sceneCount == 0) {
        Usage("the build has no scenes");
        return kExitUsage;
    }
    if (startScene.empty()) {
        startScene = engine::SceneManager::NameOfBuildIndex(0);
    } else {
        // Collects the names while searching, so that the error message can offer the valid ones.
        bool found = false;
        std::string names;
        for (int i = 0; i < sceneCount; ++i) {
            const std::string n = engine::SceneManager::NameOfBuildIndex(i);
            found |= n == startScene;
            names += (i ? ", " : "") + n;
        }
        if (!found) {
            Usage("unknown scene '" + startScene + "' (the build has: " + names + ")");
            return kExitUsage;
        }
    }

    // A window run needs a display; without one it would run unseen.
    if (!o.headless) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // These two SDL drivers open windows that nobody can see, so they count as having no
        // display, even if DISPLAY is set.
        const bool offscreen = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
        const bool display = (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
                             (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
        if (offscreen || !display) {
            Usage("no display to open a window on: run with --headless, or under xvfb-run");
            return kExitNoDisplay;
        }
    }

    // GL: a visible window, or a hidden one in headless runs that take screenshots.
    const bool needGL = !o.headless || scriptShots || !o.screenshots.empty();
    // Must happen before the window is created, since SDL picks its driver when video starts. The
    // last argument 0 keeps a driver the user has already chosen.
    if (o.headless && needGL)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The renderer is declared after the window, so it is destroyed first, while the window's
    // OpenGL context still exists. The resets below keep the same order.
    std::unique_ptr<engine::GLWindow> window;
    std::unique_ptr<engine::GLRenderer> renderer;
    int windowW = o.width, windowH = o.height;
    if (needGL) {
        std::string error;
        engine::GLWindow::Options wo;
        wo.width = o.width;
        wo.height = o.height;
        wo.visible = !o.headless;
        wo.resizable = !o.headless;
        window = engine::GLWindow::Create(wo, &error);
        if (window)
            renderer = engine::GLRenderer::Create(&error);
        // Fatal in a window run. A headless run goes on without drawing, and each screenshot is
        // then counted as a failed output in save.
        if (!renderer) {
            renderer.reset();
            window.reset();
            if (!o.headless) {
                Debug::LogError("Window: " + error);
                return kExitException;
            }
            Debug::LogError("Screenshots: no OpenGL context, none will be written: " + error);
        }
    }
    // On high density displays the drawable area can have more pixels than the window size says,
    // so the screen takes the drawable size and the input source is given both.
    int screenW = o.width, screenH = o.height;
    if (window && !o.headless)
        window->DrawableSize(&screenW, &screenH);
    engine::Screen::SetResolution(screenW, screenH);

    // Opened in window runs only. Being declared after the world, the output goes away before the
    // world does.
    std::unique_ptr<engine::SDLAudioOutput> audio;
    engine::SDLInputSource input;
    if (!o.headless) {
        platform::WebViewService::UseDesktopView();
        audio = engine::SDLAudioOutput::Open(&PullAudio);
        input.SetSizes(windowW, windowH, screenW, screenH);
    }

    // Set anew before each step; the draw hook below reads it by reference while the world steps.
    bool drawThisFrame = false;
    if (renderer) {
        // Canvases: camera-seen ones after their camera, overlays over the whole frame.
        renderer->SetUIDrawLists([] { return engine::UISystem::Current().BuildDrawLists(); });
        world.System<engine::RenderSystem>().SetDrawHook([&](engine::Camera& camera) {
            if (drawThisFrame)
                renderer->DrawCamera(camera);
        });
    }

    // Screenshots taken after the frame that reaches their time, or at the end.
    struct Shot {
        // A request without atSeconds is meant for the end of the run.
        ScreenshotRequest request;
        bool taken = false;
    };
    std::vector<Shot> shots;
    bool endShots = false;
    for (const ScreenshotRequest& r : o.screenshots) {
        shots.push_back({r, false});
        endShots |= !r.atSeconds;
    }
    std::vector<std::string> scriptShotQueue;
    int failedOutputs = 0;
    auto save = [&](const std::string& file) {
        // A shot that cannot be written does not stop the run; it raises failedOutputs, which
        // turns an otherwise good exit code into a failed one.
        if (!renderer) {
            Debug::LogError("Screenshot " + file + ": nothing renders in this run");
            ++failedOutputs;
            return;
        }
        std::string error;
        if (renderer->SaveScreenshot(file, &error)) {
            Debug::Log("Screenshot: " + file);
        } else {
            Debug::LogError("Screenshot " + file + ": " + error);
            ++failedOutputs;
        }
    };

    bool scriptQuit = false;
    ScriptInputAdapter scriptInput;
    // Names are queued rather than saved at once, because the picture exists only after the frame
    // has been drawn.
    scriptInput.onScreenshot = [&](const std::string& file) { scriptShotQueue.push_back(file); };
    scriptInput.onQuit = [&] { scriptQuit = true; };
    std::unique_ptr<ScriptRunner> runner;
    int logListener = 0;
    if (!o.script.empty()) {
        runner = std::make_unique<ScriptRunner>(std::move(commands), scriptInput);
        // Added before the scene loads, so that messages logged during loading reach the script
        // too. The callback refers to the local runner and so must be removed before Run returns.
        logListener = Debug::AddListener([&](const engine::LogEntry& e) { runner->OnLog(e.message); });
    }

    engine::SceneManager::LoadScene(startScene);

    // 0 means real time. An explicit step wins, then headless runs take the default step, and
    // window runs measure their frames.
    const double fixedDt = o.dt ? *o.dt : (o.headless ? AppOptions::kDefaultDt : 0.0);
    // Left empty for window runs and scripted runs without a time limit; these end by quit, by
    // closing the window or, when headless, by the end of the script.
    std::optional<double> stopAt;
    if (o.seconds)
        stopAt = *o.seconds;
    else if (o.headless && !runner)
        stopAt = kDefaultHeadlessSeconds;

    int frames = 0;
    double now = 0;
    bool paused = false;
    bool escaped = false;
    int closeCountdown = -1;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    // Stands in for the first frame, when nothing has been measured yet.
    double realDt = 1.0 / 60.0;

    // Tested before each frame: a limit of 1 second with a step of 0.02 runs 50 frames, and a
    // limit of 0 runs none.
    while (!(stopAt && now + kTimeEpsilon >= *stopAt)) {
        const Clock::time_point frameStart = Clock::now();
        if (!o.headless) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                // Only the first close request starts the countdown; further ones do not prolong
                // it.
                if (input.Handle(e) && closeCountdown < 0)
                    closeCountdown = kFramesAfterClose;
            }
            int w = 0, h = 0;
            if (input.TakeResize(&w, &h) && window) {
                windowW = w;
                windowH = h;
                window->DrawableSize(&screenW, &screenH);
                engine::Screen::SetResolution(screenW, screenH);
                input.SetSizes(windowW, windowH, screenW, screenH);
            }
            if (window)
                platform::WebViewService::PumpFrame(WebViewHostFrameOf(window->window()));
            int focus = input.TakeFocusChange();
            // A negative value means no change since the last frame, 1 means focus gained and 0
            // lost. The pause value below reads the same way.
            if (focus >= 0)
                world.SetApplicationFocus(focus == 1);
            int pause = input.TakePauseChange();
            // Acts on real changes only, so the world is not told twice of the same state.
            if (pause >= 0 && (pause == 1) != paused) {
                paused = pause == 1;
                world.SetApplicationPaused(paused);
            }
        }
        // Runs before the step, so that input injected by the script is seen in this same frame.
        if (runner)
            runner->Tick(now);

        const double dt = fixedDt > 0 ? fixedDt : realDt;
        bool timedShotDue = false;
        // Drawing happens inside the step, so the need for it is judged by the time the frame will
        // reach: with a step of 0.02 a shot at 0.5 is drawn in the frame from 0.48 to 0.50.
        for (const Shot& s : shots)
            timedShotDue |=
                !s.taken && s.request.atSeconds && *s.request.atSeconds <= now + dt + kTimeEpsilon;
        // Headless runs draw only when a picture is due. Shots for the end need every frame drawn,
        // because the last one is not known beforehand.
        drawThisFrame = renderer && (!o.headless || endShots || timedShotDue || !scriptShotQueue.empty());
        if (drawThisFrame)
            renderer->BeginFrame(engine::Screen::width(), engine::Screen::height());

        // An escaped exception ends the run, but only after the frame is closed and due
        // screenshots are saved.
        try {
            world.Step(static_cast<float>(dt));
        } catch (const std::exception& ex) {
            Debug::LogException(std::string("escaped the frame: ") + ex.what());
            escaped = true;
        } catch (...) {
            Debug::LogException("an unknown exception escaped the frame");
            escaped = true;
        }
        ++frames;
        // Multiplying avoids the rounding error that adding a fixed step thousands of times would
        // build up; measured frames have to be summed.
        now = fixedDt > 0 ? frames * fixedDt : now + dt;
        if (drawThisFrame)
            renderer->EndFrame();

        if (drawThisFrame) {
            for (Shot& s : shots) {
                // Each timed shot is saved once, after the first drawn frame that reaches its
                // time.
                if (!s.taken && s.request.atSeconds && *s.request.atSeconds <= now + kTimeEpsilon) {
                    save(s.request.file);
                    s.taken = true;
                }
            }
            for (const std::string& f : scriptShotQueue) save(f);
            // Cleared only after a drawn frame: a name queued too late for this one waits for the
            // next, or for the save after the loop.
            scriptShotQueue.clear();
        }
        if (!o.headless && window) {
            int dw = 0, dh = 0;
            window->DrawableSize(&dw, &dh);
            renderer->Present(dw, dh);
            window->SwapBuffers();
        }

        if (escaped || scriptQuit || engine::Application::quitRequested())
            break;
        // Starting from 2, the frame that received the close finishes and two more run before the
        // loop ends.
        if (closeCountdown >= 0 && closeCountdown-- == 0)
            break;
        // With an explicit duration the run goes on after the script is done, and a window stays
        // open.
        if (o.headless && !o.seconds && runner && runner->done())
            break;

        if (!o.headless) {
            const int fps =
                engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
            const auto frameLength = std::chrono::duration<double>(1.0 / fps);
            // Waits from the start of the frame, so the work already done counts towards its
            // length: at 60 frames per second each lasts about 16.7 ms, and a late frame does not
            // wait.
            std::this_thread::sleep_until(frameStart +
                                          std::chrono::duration_cast<Clock::duration>(frameLength));
            const Clock::time_point t = Clock::now();
            // Measured after the wait, so it covers the whole frame. A stall of 2 seconds advances
            // the game by 0.1.
            realDt = std::min(kMaxWindowDt, std::chrono::duration<double>(t - last).count());
            last = t;
        }
    }

    // Takes the shots meant for the end and also timed ones whose moment the run did not reach.
    for (Shot& s : shots)
        if (!s.taken)
            save(s.request.file);
    for (const std::string& f : scriptShotQueue) save(f);

    // The app leaves as a phone app goes to the background: what saves on pause (the
    // disk cache's registry) saves now, while every object is still there.
    if (!paused) {
        paused = true;
        world.SetApplicationPaused(true);
    }

    int failedSteps = runner ? runner->failures() : 0;
    if (!o.report.empty()) {
        std::string error;
        // Written after the final pause, so the report is built from the state that pause leaves.
        // A failed write counts as a failed output.
        if (!RunReport::Write(o.report, RunReport::Build(frames, now, o.track), &error)) {
            Usage(error);
            Debug::LogError(error);
            ++failedOutputs;
        }
    }
    int code = kExitOk;
    // Any logged exception decides the code, even one that was caught and did not end the run;
    // failed steps and outputs matter only without one.
    if (Debug::Count(engine::LogType::Exception) > 0)
        code = kExitException;
    else if (failedSteps > 0 || failedOutputs > 0)
        code = kExitFailedStep;
    if (code == kExitFailedStep)
        Usage(std::to_string(failedSteps) + " script step(s) and " + std::to_string(failedOutputs) +
              " output(s) failed (see the log)");
    if (logListener)
        Debug::RemoveListener(logListener);
    // Lets go of input the script still holds, so that a later Run in the same process does not
    // start with keys down.
    engine::InputInjector::ReleaseAll();
    platform::WebViewService::SetFactory(nullptr);  // the pages' toolkit goes with this run
    return code;
}

}  // namespace app
