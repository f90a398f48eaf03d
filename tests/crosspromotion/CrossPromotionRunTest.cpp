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

// Starts the real executable through the shell and judges it by what it leaves behind: its exit
// code, JSON report, saved preferences and screenshots. The tests share one fixed routine, which
// is to prepare a working directory, run a script in it, then parse the files. Two of them also
// serve backend data from an HTTP server on a thread of the test process and point a private copy
// of the resources at it. That server has to be bound before its address is written to the config,
// and it must keep running until the child has ended.
class CrossPromotionRunTest : public ::testing::Test {
protected:
    // The directory is named after the process id, so tests in one process use the same path in
    // turn. Wiping it first keeps a report or preferences file from an earlier test from being
    // read as this test's result.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("busgame_cp_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // After a failure the directory stays, because the assertion messages send the reader to
    // out.txt inside it.
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Blocks until the program ends. The shell first changes into the test directory, so relative
    // names the program writes land there, and the env assignments hold for this one command. Both
    // strings are split by the shell at spaces, which is how several options travel in one
    // argument.
    int Run(const std::string& args, const std::string& env = "") {
        const std::string cmd = "cd " + dir_.string() + " && " + env + " BUSGAME_DATA_HOME=" + Path("data") + " " +
                                std::string(BUSGAME_BINARY) + " " + args + " --log " + Path("log.txt") +
                                " --report " + Path("report.json") + " > " + Path("out.txt") + " 2>&1";
        const int status = std::system(cmd.c_str());
        // The exit code can be read only from a normal exit. Anything else becomes -1, which no
        // real exit code (0 to 255) can equal, so a comparison with 0 fails.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
    // throw, so callers assert on is_discarded() before they look up keys.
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
    // Stops here when the report is absent or broken, since the lookups below need a JSON object.
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);
    EXPECT_EQ(r["activeScene"], "SplashScreen");
    const nlohmann::json prefs = Prefs();
    ASSERT_FALSE(prefs.is_discarded());
    // Sound is off while music is still on, which shows that the tap changed one switch and left
    // the other alone.
    EXPECT_EQ(prefs["soundenabled"], 0);
    EXPECT_EQ(prefs["musicenabled"], 1);
    // The count is exactly 1 because the data directory lies inside the freshly wiped test
    // directory.
    EXPECT_EQ(prefs["GameLaunchCount"], 1);
    for (const char* shot : {"teasers.png", "gate.png", "parents.png", "settings.png"})
        EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
}

TEST_F(CrossPromotionRunTest, TeasersFillFromADevelopmentBackendOnTheLoopback) {
    httplib::Server server;
    // Atomic because the handlers count on the server's threads while the test reads the totals on
    // its own.
    std::atomic<int> answers{0}, images{0};
    std::vector<std::uint8_t> px(8 * 8 * 4, 120);
    const std::vector<std::uint8_t> png = engine::ImageDecode::EncodePNG(px.data(), 8, 8);
    // Binding comes before the thread starts because the chosen port goes into the image addresses
    // and the config file.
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
    // With one request per connection, no server worker sits waiting on an idle kept-alive
    // connection when the server is asked to stop.
    server.set_keep_alive_max_count(1);
    std::thread thread([&] { server.listen_after_bind(); });
    // The config is edited in a copy, so the source tree stays untouched and the child is sent to
    // the copy through BUSGAME_RESOURCES.
    const fs::path resources = dir_ / "resources";
    fs::copy(BUSGAME_SOURCE_DIR "/resources", resources, fs::copy_options::recursive);
    const fs::path config = resources / "TovBaseRuntimeData.json";
    std::ifstream in(config);
    nlohmann::json data = nlohmann::json::parse(in);
    // Closed before the same file is opened again for writing below.
    in.close();
    // The address ends in "/?" so that query parameters can follow it. The server matches on the
    // path alone, so the "/" route answers whatever the query holds.
    data["baseInformationData"]["developmentBackendUrl"] = base + "/?";
    // The temporary stream is flushed and closed at the end of this statement, so the child reads
    // a complete file.
    std::ofstream(config) << data.dump(2);

    const std::string script =
        std::string(BUSGAME_SOURCE_DIR) + "/tests/crosspromotion/scripts/crosspromotion_teasers_backend.txt";
    // The result is kept and asserted only after the join. A fatal assertion here would leave the
    // test with the thread still joinable, and destroying such a thread terminates the process.
    const int rc = Run("--headless --script " + script, "BUSGAME_RESOURCES=" + resources.string());
    server.stop();
    thread.join();
    ASSERT_EQ(rc, 0) << "see " << Path("out.txt");
    std::ifstream reportIn(Path("report.json"));
    const nlohmann::json r = nlohmann::json::parse(reportIn, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_GE(answers.load(), 1);
    // The answer names two pictures, news.png and promo.png, so an exact 2 also rules out a
    // repeated download.
    EXPECT_EQ(images.load(), 2);
    const nlohmann::json prefs = Prefs();
    ASSERT_TRUE(prefs.contains("CPDataCache"));
    // The cache is stored as one string, so the answer's button text is searched for inside it.
    EXPECT_NE(prefs["CPDataCache"].get<std::string>().find("New!"), std::string::npos);
}

// Answers the backend's query with a full cross-promotion record and every image it
// names (a small picture whose colour follows its address).
class LoopbackBackend {
public:
    // The thread starts last because the handlers use base_ and the routes must be in place before
    // requests are served.
    LoopbackBackend() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        base_ = "http://127.0.0.1:" + std::to_string(port_);
        server_.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            answers++;
            res.set_content(nlohmann::json{{"crosspromotionData", Record()}}.dump(), "application/json");
        });
        server_.Get(R"(/img/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            images++;
            // Keeps the low byte of the path's hash, so one address gives the same picture
            // throughout a run.
            const std::uint8_t shade = static_cast<std::uint8_t>(std::hash<std::string>{}(req.path));
            std::vector<std::uint8_t> px(32 * 32 * 4, 255);
            // Alpha stays at the 255 set above. A shade of 100 gives red 100, green 155 and blue
            // 44, since 300 wraps around at 256.
            for (size_t i = 0; i < px.size(); i += 4) {
                px[i] = shade;
                px[i + 1] = static_cast<std::uint8_t>(255 - shade);
                px[i + 2] = static_cast<std::uint8_t>(shade * 3);
            }
            const std::vector<std::uint8_t> png = engine::ImageDecode::EncodePNG(px.data(), 32, 32);
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server_.set_keep_alive_max_count(1);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // Stopping makes the listening call return, and only then can the join finish. As this is a
    // destructor, it also runs when a fatal assertion leaves the test early, so tests that use
    // this class may assert directly.
    ~LoopbackBackend() {
        server_.stop();
        thread_.join();
    }
    const std::string& base() const { return base_; }
    std::string Img(const std::string& name) const { return base_ + "/img/" + name; }
    // Runs on a server thread for each query. It reads only base_, which is not changed once the
    // constructor has started the thread.
    nlohmann::json Record() const {
        auto color = [](int r, int g, int b) { return nlohmann::json{{"r", r}, {"g", g}, {"b", b}, {"a", 255}}; };
        nlohmann::json links = nlohmann::json::array();
        for (const char* name : {"first", "second", "third"})
            links.push_back({{"socialImage", Img(std::string(name) + ".png")},
                             {"url", std::string("https://social.example/") + name}});
        nlohmann::json aboutUs = {
            {"headerImageTitle", "Hello from the backend"},
            {"headerBackgroundColor", color(120, 80, 200)},
            {"headerImage", Img("header.png")},
            {"aboutUsBlocks", {"NewsletterBlock", "RATEUSBLOCK"}},
            {"socialLinks", links},
            {"footer", {{"footerText", "Backend footer"}, {"footerBGColor", color(60, 140, 90)}}},
            {"learnMoreAboutBlock",
             {{"learnMoreAboutUsURL", "https://learn.example/"},
              {"learnMoreAboutUsTitle", "Our studio"},
              {"learnMoreAboutUsDescription", "Games made with care."},
              {"learnMoreAboutUsButtonText", "Read more"}}},
            {"privacyPolicy", {{"buttonText", "Privacy"}, {"url", "https://privacy.example/"}}},
            {"support", {{"buttonText", "Help"}, {"url", "https://support.example/"}}},
            {"information", {{"informationText", "About this game"}}},
            {"connectWithTovikTitle", "Find us"},
            {"connectWithTovikDescription", "We are on these networks."},
            {"newsletterBlock",
             {{"newsletterTitle", "Our letter"},
              {"newsletterDescription", "Once a month."},
              {"urlNewsletter", "https://newsletter.example/"},
              {"buttonText", "Subscribe"},
              {"buttonColor", color(250, 170, 40)},
              {"frontImage", Img("newsletter_front.png")},
              {"bgImage", Img("newsletter_bg.png")}}},
            {"rateUsBlock",
             {{"rateUsTitle", "Five stars?"},
              {"rateUsDescription", "Tell other parents."},
              {"urlRateUs", "https://rate.example/"},
              {"buttonText", "Rate now"},
              {"buttonColor", color(90, 180, 250)},
              {"frontImage", Img("rate_front.png")},
              {"bgImage", Img("rate_bg.png")}}}};
        return {{"aboutUs", aboutUs},
                {"newsPage",
                 {{"buttonText", "New!"},
                  {"newsPageImageUrl", Img("news.png")},
                  {"popUpMsg", {{"image", Img("news_popup.png")}, {"hide", true}}}}},
                {"promoPage",
                 {{"promoImageUrl", Img("promo.png")}, {"popUpMsg", {{"image", Img("promo_popup.png")}, {"hide", true}}}}},
                {"crosspromotionModules", {"newsModule", "promotionModule"}},
                {"settingsModules", {"sfx", "music"}}};
    }

    // Declared before server_, so the counters are destroyed after the server whose handlers
    // update them.
    std::atomic<int> answers{0}, images{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::string base_;
    std::thread thread_;
};

TEST_F(CrossPromotionRunTest, TheParentsPageFillsFromTheLoopbackBackendAndItsButtonsOpenTheirLinks) {
    // Lives until the end of the test, so it is still answering while the child runs.
    LoopbackBackend backend;
    const fs::path resources = dir_ / "resources";
    fs::copy(BUSGAME_SOURCE_DIR "/resources", resources, fs::copy_options::recursive);
    const fs::path config = resources / "TovBaseRuntimeData.json";
    std::ifstream in(config);
    nlohmann::json data = nlohmann::json::parse(in);
    in.close();
    data["baseInformationData"]["developmentBackendUrl"] = backend.base() + "/?";
    std::ofstream(config) << data.dump(2);

    const std::string script =
        std::string(BUSGAME_SOURCE_DIR) + "/tests/crosspromotion/scripts/crosspromotion_parents_filled.txt";
    // tapobj fails the run when an object is missing or hidden: the social buttons exist
    // only once the data has filled the page, the newsletter button only in its shown block.
    const int rc = Run("--headless --script " + script +
                           " --track HeaderTitle --track FooterText --track SocialMediaButton3 --track NewsletterBlock",
                       "BUSGAME_RESOURCES=" + resources.string());
    ASSERT_EQ(rc, 0) << "see " << Path("out.txt");
    std::ifstream reportIn(Path("report.json"));
    const nlohmann::json r = nlohmann::json::parse(reportIn, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);
    EXPECT_GE(backend.answers.load(), 1);
    // The record names three social icons, one header, two newsletter, two rating, two news and
    // two promotion pictures, which makes 12. Adding an image to Record() changes this number.
    EXPECT_EQ(backend.images.load(), 12) << "every image once";
    // Holds an entry for each object named with --track on the command line above.
    const nlohmann::json& tracked = r["tracked"];
    EXPECT_EQ(tracked["HeaderTitle"]["text"], "Hello from the backend");
    EXPECT_EQ(tracked["FooterText"]["text"], "Backend footer");
    EXPECT_EQ(tracked["SocialMediaButton3"]["found"], true);
    EXPECT_EQ(tracked["NewsletterBlock"]["found"], true);
    // The social button and the newsletter button reached the opener through the link policy.
    EXPECT_EQ(r["openedURLs"], (nlohmann::json{"https://social.example/second", "https://newsletter.example/"}));
    EXPECT_TRUE(fs::exists(dir_ / "parents_filled.png"));
}

}  // namespace
