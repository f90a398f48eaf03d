/*
 * Runs the test mode singleton against a small HTTP server on the local machine, from start to
 * quit request. A saved flag that is on allows test mode at once; otherwise, given permission
 * settings, a request goes out and the status stays Pending until an answer, a failure or the
 * six-second limit settles it. The server answers in real time while the limit is counted in
 * simulated frames, so the helpers mix frame steps with short sleeps. State and settings have to
 * be in place before Start(), which creates the singleton.
 */
#include "framework/testmode/TovBaseTestMode.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/Http.h"
#include "engine/io/HttpClient.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/core/OnTestModeToggledEvent.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovLogger.h"
#include "framework/settings/TovGenericMessagePopUp.h"
#include "framework/testmode/TovBaseTestModeControls.h"
#include "tests/framework/testmode/TestModeWorld.h"

using namespace Tov::Base;
using namespace Tov::Base::TestMode;
using Services::TovBaseTestModeDataManager;
using Status = TovBaseTestMode::PermissionStatus;

namespace {

const char* kPhrase = "Let the bus roll on.";

// Serves the permission file; "hold" keeps the answer back until Release().
class PermissionServer {
public:
    PermissionServer() {
        server_.Get("/test_mode.txt", [this](const httplib::Request& req, httplib::Response& res) {
            targets_.push_back(req.target);
            std::unique_lock lock(mutex_);
            // Waiting gives up the lock, so Answer and Release can get in meanwhile. The condition
            // also covers a release that came before the wait, and the ten-second cap keeps a
            // forgotten hold from blocking the thread for good.
            cv_.wait_for(lock, std::chrono::seconds(10), [&] { return !hold_; });
            res.status = status_;
            res.set_content(body_, "text/plain");
        });
        // Each connection closes after one response, so no idle connection keeps the server busy
        // when it is stopped.
        server_.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known when the constructor
        // returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the server listens, for some five seconds at most, so that the first request
        // does not come too early.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PermissionServer() {
        // A held handler would keep the server's thread waiting, so it is let go before stop() and
        // join().
        Release();
        server_.stop();
        thread_.join();
    }
    // Takes the lock because the handler reads these three values on the server's side. With hold
    // set, the answer stays back until Release() or the handler's time cap.
    void Answer(int status, std::string body, bool hold = false) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        hold_ = hold;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        cv_.notify_all();
    }
    int port() const { return port_; }
    std::vector<std::string> targets_;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    int status_ = 200;
    std::string body_;
    bool hold_ = false;
};

class TovBaseTestModeTest : public TestModeWorld {
protected:
    TovBaseTestModeTest() {
        // The server is a member and so already listening when this body runs. Tests that need
        // other settings replace them before Start().
        TovBaseTestMode::SetPermissionSettings({"127.0.0.1", std::to_string(server.port()), kPhrase});
    }
    // Writes the record straight into the preferences, in the manager's own format, to play the
    // part of an earlier run.
    void SaveState(bool enabled, TovBaseTestModeTierType tier) {
        const std::string json = std::string(R"({"isTestModeEnabled":)") + (enabled ? "true" : "false") +
                                 R"(,"testModeTierType":)" + std::to_string(static_cast<int>(tier)) + "}";
        engine::PlayerPrefs::SetString(
            TovBaseTestModeDataManager::XORencrypt(TovBaseTestModeDataManager::PrefsStoringKey(), "Busgame"),
            TovBaseTestModeDataManager::XORencrypt(json, "Busgame"));
    }
    TovBaseTestMode* Start() {
        // Subscribes before the singleton exists, because the first toggle event is raised while
        // it starts. The event takes a plain function pointer, so the lambda cannot capture, and
        // toggles has to be static.
        TovBaseEventAggregator().GetEvent<EventAggregator::OnTestModeToggledEvent>().Subscribe(
            EventAggregator::OnTestModeToggledEvent::EventAction(+[](bool on) { toggles.push_back(on); }));
        TovBase::Instance();
        return TovBaseTestMode::Instance();
    }
    // Frames until the permission status is settled; the server answers in real time.
    bool StepUntilSettled(float dt = 0.02f) {
        // The sleep gives the server real time to answer. At 0.02 s a frame the six-second limit
        // is reached after about 300 turns, so the loop also ends when no answer comes.
        for (int i = 0; i < 2000; ++i) {
            if (TovBaseTestMode::Instance()->Status() != Status::Pending)
                return true;
            Step(1, dt);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    // Lets the client take in whatever has arrived, without a frame passing.
    static void PumpUntilIdle() {
        // Pumping without Step() lets the transfer finish while the simulated wait stands still.
        // It stops when no transfer is active, or after 5000 turns.
        for (int i = 0; i < 5000 && engine::Http::client().activeCount() > 0; ++i) {
            engine::Http::client().Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool OverlayShown() const {
        // There may be no controls at all when test mode was not allowed; that counts as not
        // shown.
        auto* controls = TovBaseTestMode::Instance()->Controls();
        return controls && controls->gameObject()->activeSelf();
    }

    PermissionServer server;
    static inline std::vector<bool> toggles;

    using TovBaseEventAggregator = EventAggregator::TovBaseEventAggregator;
};

TEST_F(TovBaseTestModeTest, SavedOnAllowsAtOnceWithoutARequest) {
    SaveState(true, TovBaseTestModeTierType::Preview);
    TovBaseTestMode* mode = Start();
    EXPECT_EQ(mode->Status(), Status::Allowed);
    EXPECT_TRUE(mode->IsEnabled());
    EXPECT_EQ(mode->TierType(), TovBaseTestModeTierType::Preview);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(toggles, std::vector<bool>{true});
    EXPECT_TRUE(TovLogger::IsEnabled());
    // Ten frames give a request sent by mistake the time to reach the server.
    Step(10);
    EXPECT_TRUE(server.targets_.empty());
}

struct PermissionCase {
    const char* name;
    int status;
    std::string body;
    Status expected;
    // Null when the case has no such line to check.
    const char* logLine;  // besides "Permission request completed."
};

void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.name;
}

class TovBaseTestModePermission : public TovBaseTestModeTest,
                                  public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(TovBaseTestModePermission, AllowsOnlyTheExactPhrase) {
    const PermissionCase& c = GetParam();
    server.Answer(c.status, c.body);
    TovBaseTestMode* mode = Start();
    // The status is still open when Start() returns, whatever the server is going to answer.
    EXPECT_EQ(mode->Status(), Status::Pending);
    EXPECT_EQ(toggles, std::vector<bool>{false});  // raised before the answer
    TovLogger::Enabled(true);                      // test mode off has switched the framework log off
    ASSERT_TRUE(StepUntilSettled());
    EXPECT_EQ(CountLog("Permission request completed."), 1);
    if (c.logLine) {
        EXPECT_EQ(CountLog(c.logLine), 1);
    }
    EXPECT_EQ(mode->Status(), c.expected);
    // Permission brings up the overlay but does not switch test mode on; that is left to the
    // toggle.
    EXPECT_FALSE(mode->IsEnabled());  // the saved flag is not changed
    EXPECT_EQ(OverlayShown(), c.expected == Status::Allowed);
    ASSERT_EQ(server.targets_.size(), 1u);
    EXPECT_EQ(server.targets_[0].rfind("/test_mode.txt?no_cache=", 0), 0u);
    // The prefix is 14 + 10 = 24 characters long, so the number starts there. It needs 64 bits,
    // hence stoll, which throws and so fails the test if no digits follow.
    EXPECT_GT(std::stoll(server.targets_[0].substr(24)), 630000000000000000LL);
    // Still the one event from the start: an answer that allows test mode does not raise another.
    EXPECT_EQ(toggles, std::vector<bool>{false});
}

// A line break at the end or a small first letter is enough to be refused. The 404 row sends the
// right phrase, so there the status code alone decides.
INSTANTIATE_TEST_SUITE_P(
    Answers, TovBaseTestModePermission,
    ::testing::Values(
        PermissionCase{"Match", 200, kPhrase, Status::Allowed, nullptr},
        PermissionCase{"TrailingNewline", 200, std::string(kPhrase) + "\n", Status::Disallowed, nullptr},
        PermissionCase{"OtherCase", 200, "let the bus roll on.", Status::Disallowed, nullptr},
        PermissionCase{"NotFound", 404, kPhrase, Status::Disallowed, "Permission request failed."}),
    [](const ::testing::TestParamInfo<PermissionCase>& info) { return std::string(info.param.name); });

TEST_F(TovBaseTestModeTest, TheRequestIsMadeEvenWithOutgoingTrafficKilledAndLogsNoSecret) {
    WriteConfig(false, true);
    server.Answer(200, kPhrase);
    Start();
    ASSERT_TRUE(StepUntilSettled());
    EXPECT_EQ(TovBaseTestMode::Instance()->Status(), Status::Allowed);
    EXPECT_EQ(server.targets_.size(), 1u);
    // Shows that the request was logged and captured, so the zero counts below mean that phrase,
    // host and port were left out of the log.
    EXPECT_EQ(CountLog("Starting permission request."), 1);
    EXPECT_EQ(CountLog(kPhrase), 0);
    EXPECT_EQ(CountLog("127.0.0.1"), 0);
    EXPECT_EQ(CountLog(std::to_string(server.port())), 0);
}

TEST_F(TovBaseTestModeTest, AnAnswerFoundWhenTheWaitReachedExactlySixSecondsStillCounts) {
    // Held back, so that the six frames pass without an answer.
    server.Answer(200, kPhrase, true);
    Start();        // starts the transfer; the wait counts from the next frame on
    Step(6, 1.0f);  // 1 + 1 + ... = exactly 6.0: not yet over the limit
    EXPECT_EQ(TovBaseTestMode::Instance()->Status(), Status::Pending);
    server.Release();
    // Takes in the answer without a frame; stepping while waiting for it would push the wait over
    // the limit.
    PumpUntilIdle();
    // The seventh frame would time out without an answer, as the next test shows; an answer
    // already in counts first.
    Step(1, 1.0f);
    EXPECT_EQ(TovBaseTestMode::Instance()->Status(), Status::Allowed);
}

TEST_F(TovBaseTestModeTest, NoAnswerAfterMoreThanSixSecondsTimesOutAndAbortsTheTransfer) {
    server.Answer(200, kPhrase, true);
    TovLogger::Enabled(true);
    Start();
    Step(6, 1.0f);
    EXPECT_EQ(TovBaseTestMode::Instance()->Status(), Status::Pending);
    // The transfer is still open at exactly 6.0 s, so it is the timeout that ends it.
    EXPECT_EQ(engine::Http::client().activeCount(), 1);
    // Brings the wait to 7.0 s, the first frame above the limit.
    Step(1, 1.0f);
    EXPECT_EQ(TovBaseTestMode::Instance()->Status(), Status::Disallowed);
    Step(1);  // the client releases the aborted transfer at its next pump
    EXPECT_EQ(engine::Http::client().activeCount(), 0);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(TovBaseTestModeTest, ABuildWithoutPermissionSettingsMakesNoRequest) {
    TovBaseTestMode::SetPermissionSettings({"", "", ""});
    server.Answer(200, "");
    TovBaseTestMode* mode = Start();
    // Settled as soon as Start() returns, with no Pending phase.
    EXPECT_EQ(mode->Status(), Status::Disallowed);
    Step(5);
    EXPECT_TRUE(server.targets_.empty());
}

TEST_F(TovBaseTestModeTest, TheToggleSavesTheFlagAndRaisesItsNewValue) {
    SaveState(true, TovBaseTestModeTierType::Production);
    TovBaseTestMode* mode = Start();
    // Calls the handler that the overlay's toggle is wired to, without a tap. The flag, the
    // framework log, the event and the look of the overlay all have to follow within this one
    // call.
    mode->Controls_OnClickTestModeToggle();
    EXPECT_FALSE(mode->IsEnabled());
    EXPECT_FALSE(TovLogger::IsEnabled());
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mode->Controls()->IsShownTestModeEnabled());
    mode->Controls_OnClickTestModeToggle();
    EXPECT_TRUE(mode->IsEnabled());
    // A new manager reads the preferences afresh, so this checks the saved flag and not the one in
    // memory.
    EXPECT_TRUE(TovBaseTestModeDataManager().Data().IsTestModeEnabled());
}

TEST_F(TovBaseTestModeTest, ClosingHidesTheOverlayAndKeepsTheState) {
    SaveState(true, TovBaseTestModeTierType::Staging);
    TovBaseTestMode* mode = Start();
    mode->Controls_OnClickTestModeCloseButton();
    // The overlay hides with an animation and stays active until that is over, so the check waits
    // twenty frames.
    Step(20);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(mode->IsEnabled());
    // Closing switches the framework log off although the saved flag stays on, so the log state
    // cannot be told from IsEnabled() alone.
    EXPECT_FALSE(TovLogger::IsEnabled());
    EXPECT_EQ(mode->TierType(), TovBaseTestModeTierType::Staging);
}

TEST_F(TovBaseTestModeTest, AChosenTierIsSavedWhenThePopUpClosesAndTheAppQuits) {
    SaveState(true, TovBaseTestModeTierType::Production);
    TovBaseTestMode* mode = Start();
    mode->Controls_OnTierSelected(TovBaseTestModeTierType::Staging);
    EXPECT_TRUE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_EQ(CountLog("Selecting Tier Staging."), 1);
    // The choice is only pending while the message is open: the old tier still holds and no quit
    // has been requested.
    EXPECT_EQ(mode->TierType(), TovBaseTestModeTierType::Production);
    EXPECT_FALSE(engine::Application::quitRequested());
    // Closing the message does the rest in one go, without a frame: the tier is stored first seen
    // here as Staging, and the quit is requested.
    TovGenericMessagePopUp::Close();
    EXPECT_EQ(mode->TierType(), TovBaseTestModeTierType::Staging);
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
