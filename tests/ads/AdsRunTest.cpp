// The ads in the real executable: scripted headless runs from the menu into the driving
// scene and a minigame, with ads switched on by the desktop's remote-settings file or left off.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AdsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("busgame_ads_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void WriteRemoteSettings() {
        nlohmann::json ads = {{"segmentNameName", "Desktop"},
                              {"adsEnabled", true},
                              {"interstitialSDKPriorityArray", {"AdMob", "SuperAwesome"}},
                              {"bannerSDKPriorityArray", {"SuperAwesome"}}};
        nlohmann::json file = {{"AdsAPIVersion", 2},
                               {"AdsSettings", ads.dump()},
                               {"AdsInterstitialCoolDownTime", 60},
                               {"AdsBannerLifeTime", 10},
                               {"AdsBannerCoolDownTime", 6},
                               {"AdsBannerRotationTime", 4}};
        std::ofstream(Path("data/RemoteSettings.json")) << file.dump();
    }
    int Run(const std::string& script) {
        const std::string cmd = "cd " + dir_.string() + " && BUSGAME_DATA_HOME=" + Path("data") + " " +
                                std::string(BUSGAME_BINARY) + " --headless --script " + std::string(BUSGAME_SOURCE_DIR) +
                                "/tests/ads/scripts/" + script + " --log " + Path("log.txt") + " --report " +
                                Path("report.json") + " > " + Path("out.txt") + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The placeholders' lines in order, with "drive" once where the road was first laid.
    std::vector<std::string> PlaceholderLines() const {
        std::vector<std::string> lines;
        bool drove = false;
        std::ifstream in(Path("log.txt"));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("InterstitialEditorAd: ", 0) == 0 || line.rfind("BannerEditorAd: ", 0) == 0) {
                lines.push_back(line);
            } else if (!drove && line.rfind("Set currentPatch", 0) == 0) {
                drove = true;
                lines.push_back("drive");
            }
        }
        return lines;
    }
    void ExpectCleanReport() {
        std::ifstream in(Path("report.json"));
        const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(r.is_discarded());
        EXPECT_EQ(r["log"]["errors"], 0);
        EXPECT_EQ(r["log"]["exceptions"], 0);
    }

    fs::path dir_;
};

TEST_F(AdsRunTest, MenuAndDrivingSceneShowPlaceholderAdsOnSchedule) {
    WriteRemoteSettings();
    ASSERT_EQ(Run("ads_menu_drive.txt"), 0) << "see " << Path("out.txt");
    ExpectCleanReport();
    const std::string banner = "BannerEditorAd: showing SuperAwesome Banner";
    const std::string interstitial = "InterstitialEditorAd: showing AdMob Normal Ad";
    const std::string hidden = "BannerEditorAd: hidden";
    const std::string closed = "InterstitialEditorAd: closed";
    const std::vector<std::string> expected = {
        banner, interstitial, "drive",   // into the driving scene (the menu's first visit shows none)
        closed,
        hidden, banner, hidden, banner,  // two rotations, 4 s apart
        hidden,                          // end of the 10 s period
        banner,                          // after the 6 s cool-down
        hidden, banner, interstitial,    // back in the menu, which shows the next interstitial
        closed, hidden};                 // into the washing minigame: no ads there
    EXPECT_EQ(PlaceholderLines(), expected);
    EXPECT_TRUE(fs::exists(Path("menu_interstitial.png")));
    EXPECT_TRUE(fs::exists(Path("drive_banner.png")));
    EXPECT_TRUE(fs::exists(Path("minigame.png")));
}

TEST_F(AdsRunTest, WithoutRemoteSettingsTheFirstRunShowsNoAds) {
    ASSERT_EQ(Run("ads_off_menu.txt"), 0) << "see " << Path("out.txt");
    ExpectCleanReport();
    EXPECT_EQ(PlaceholderLines(), std::vector<std::string>{"drive"});
}

}  // namespace
