// Scripted headless runs of the menu with the cross-promotion module enabled.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <atomic>
#include <string>
#include <thread>

#include "engine/io/ImageDecode.h"

namespace {

namespace fs = std::filesystem;

class CrossPromotionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("busgame_cp_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    int Run(const std::string& args, const std::string& env = "") {
        const std::string cmd = "cd " + dir_.string() + " && " + env + " BUSGAME_DATA_HOME=" + Path("data") + " " +
                                std::string(BUSGAME_BINARY) + " " + args + " --log " + Path("log.txt") +
                                " --report " + Path("report.json") + " > " + Path("out.txt") + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Prefs() const {
        std::ifstream in(Path("data/prefs.json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    fs::path dir_;
};

TEST_F(CrossPromotionRunTest, TeasersShowAndTheParentsPageOpensBehindTheGateAndSwitchesSound) {
    const std::string script = std::string(BUSGAME_SOURCE_DIR) + "/tests/crosspromotion/scripts/crosspromotion_parents.txt";
    // Every tapobj fails the run when its object is missing or hidden: the settings button
    // exists only on the opened parents page, the sound switch only in the settings window.
    ASSERT_EQ(Run("--headless --script " + script), 0) << "see " << Path("out.txt");
    std::ifstream in(Path("report.json"));
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);
    EXPECT_EQ(r["activeScene"], "SplashScreen");
    const nlohmann::json prefs = Prefs();
    ASSERT_FALSE(prefs.is_discarded());
    EXPECT_EQ(prefs["soundenabled"], 0);
    EXPECT_EQ(prefs["musicenabled"], 1);
    EXPECT_EQ(prefs["GameLaunchCount"], 1);
    for (const char* shot : {"teasers.png", "gate.png", "parents.png", "settings.png"})
        EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
}

TEST_F(CrossPromotionRunTest, TeasersFillFromADevelopmentBackendOnTheLoopback) {
    httplib::Server server;
    std::atomic<int> answers{0}, images{0};
    std::vector<std::uint8_t> px(8 * 8 * 4, 120);
    const std::vector<std::uint8_t> png = engine::ImageDecode::EncodePNG(px.data(), 8, 8);
    const int port = server.bind_to_any_port("127.0.0.1");
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        answers++;
        nlohmann::json cp = {{"newsPage", {{"buttonText", "New!"}, {"newsPageImageUrl", base + "/img/news.png"}}},
                             {"promoPage", {{"promoImageUrl", base + "/img/promo.png"}}},
                             {"crosspromotionModules", {"newsModule", "promotionModule"}}};
        res.set_content(nlohmann::json{{"crosspromotionData", cp}}.dump(), "application/json");
    });
    server.Get(R"(/img/.*)", [&](const httplib::Request&, httplib::Response& res) {
        images++;
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server.set_keep_alive_max_count(1);
    std::thread thread([&] { server.listen_after_bind(); });
    const fs::path resources = dir_ / "resources";
    fs::copy(BUSGAME_SOURCE_DIR "/resources", resources, fs::copy_options::recursive);
    const fs::path config = resources / "TovBaseRuntimeData.json";
    std::ifstream in(config);
    nlohmann::json data = nlohmann::json::parse(in);
    in.close();
    data["baseInformationData"]["developmentBackendUrl"] = base + "/?";
    std::ofstream(config) << data.dump(2);

    const int rc = Run("--headless --seconds 12", "BUSGAME_RESOURCES=" + resources.string());
    server.stop();
    thread.join();
    ASSERT_EQ(rc, 0) << "see " << Path("out.txt");
    std::ifstream reportIn(Path("report.json"));
    const nlohmann::json r = nlohmann::json::parse(reportIn, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_GE(answers.load(), 1);
    EXPECT_EQ(images.load(), 2);
    const nlohmann::json prefs = Prefs();
    ASSERT_TRUE(prefs.contains("CPDataCache"));
    EXPECT_NE(prefs["CPDataCache"].get<std::string>().find("New!"), std::string::npos);
}

}  // namespace
