// A scripted headless run: paint the poster with the mouse, end the minigame, and check
// in the driving scene that the bus's outside material holds the painted texture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/App.h"
#include "content/buspainting/BusPaintingScene.h"
#include "content/driving/DrivingScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/flow/SaveGame.h"
#include "game/vehicles/CarBody.h"

namespace {

namespace fs = std::filesystem;

// Added to the driving scene by the test: a few frames in, it compares the bus body's
// texture with the one the minigame saved and counts the texels that differ from the
// unpainted poster.
class PaintedBusProbe : public engine::Behaviour {
public:
    void Update() override {
        // Acts in the fifth update alone, so it logs a single line per run, which the test counts.
        // The first bus body that has a material decides the result.
        if (++frames_ != 5)
            return;
        auto saved = SaveGame::GetBusTexture();
        for (CarBody* body : engine::FindObjectsOfType<CarBody>()) {
            if (!body->isBus || !body->bodyMaterial)
                continue;
            auto worn = body->bodyMaterial->mainTexture();
            // Compares the texture handles, not their texels: a copy with the same picture would
            // count as a failure.
            if (!saved || worn != saved) {
                engine::Debug::LogError("PaintedBusProbe: the bus does not wear the saved texture");
                return;
            }
            const auto poster = content::BusPaintingScene::MakePoster()->GetPixels32();
            const auto painted = worn->GetPixels32();
            int changed = 0;
            // Stops at the end of the shorter array, so a difference in size cannot read past
            // either one. The sizes are checked through the log line instead.
            for (size_t i = 0; i < painted.size() && i < poster.size(); ++i)
                changed += !(painted[i] == poster[i]);
            // A 512x256 texture has 131072 texels, so this asks for less than one percent of them.
            // It tells a real stroke from a few stray texels without tying the test to the exact
            // shape of the brush.
            if (changed < 1000) {
                engine::Debug::LogError("PaintedBusProbe: only " + std::to_string(changed) +
                                        " texels painted");
                return;
            }
            engine::Debug::Log("PaintedBusProbe: the bus wears the painted texture " +
                               std::to_string(worn->width()) + "x" + std::to_string(worn->height()) + ", " +
                               std::to_string(changed) + " texels painted");
            return;
        }
        engine::Debug::LogError("PaintedBusProbe: no bus body in the driving scene");
    }

private:
    int frames_ = 0;
};

// Gives each test an empty directory of its own for the log and the report. It is kept after a
// failure, because the failure messages point to the log inside it.
class BusPaintingRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("busgame_painting_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    int CountLogLines(const std::string& text) const {
        std::ifstream in(Path("log.txt"));
        int n = 0;
        // The comparison adds 0 or 1, so a line that holds the text twice still counts once. A log
        // that cannot be opened gives 0.
        for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
        return n;
    }
    fs::path dir_;
};

TEST_F(BusPaintingRunTest, PaintedPosterEndsUpOnTheDrivingBus) {
    app::AppOptions options;
    options.headless = true;
    options.scene = content::BusPaintingScene::kName;
    options.seed = 5;
    options.script = std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/paint_bus.txt";
    options.log = Path("log.txt");
    options.report = Path("report.json");
    options.track = {"3D_ani_bus"};
    const int rc = app::App::Run(options, [] {
        // Registers a build function under the driving scene's name that builds the usual scene
        // and then adds the probe. The minigame can thus load the scene by name as in a normal run
        // and find the probe running in it.
        engine::SceneManager::AddToBuild(content::DrivingScene::kName, [] {
            content::DrivingScene::Build();
            engine::GameObject::Create("PaintedBusProbe")->AddComponent<PaintedBusProbe>();
        });
    });
    ASSERT_EQ(rc, app::App::kExitOk) << "see " << Path("log.txt");
    std::ifstream in(Path("report.json"));
    // With exceptions turned off, a missing or broken report gives a discarded value, which the
    // next line turns into a plain test failure.
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    // A failed script step (missing object, waitlog time-out) is an error line.
    EXPECT_EQ(r["log"]["errors"], 0) << "see " << Path("log.txt");
    EXPECT_EQ(r["log"]["exceptions"], 0);
    EXPECT_EQ(r["activeScene"], "newdriving3");
    // The first line comes from the minigame as it stores the texture, the second from the probe
    // after the scene change. Together they show that the picture made it from one scene to the
    // other.
    EXPECT_EQ(CountLogLines("Saving bus texture 512,256"), 1);
    EXPECT_EQ(CountLogLines("PaintedBusProbe: the bus wears the painted texture 512x256"), 1);
}

}  // namespace
