/*
 * Drives the data fetcher from start to finish against an HTTP server on the loopback address. The
 * fixture writes a configuration, points the URL manager at the server and records the fetcher's
 * completion, failure and published events. A test then sets the server's answer, calls FetchData
 * and steps frames until the fetcher settles or starts to retry. Two clocks are at work: the
 * network runs in real time on other threads, while retry delays run in game time. Further tests
 * check the query text and the JSON section reader on their own.
 */
#include "framework/fetch/TovBaseDataFetcher.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/core/OnCP3ReceiveDataEvent.h"
#include "framework/core/OnCPReceiveDataEvent.h"
#include "framework/core/OnInterstitialReceiveDataEvent.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovBaseThreadManager.h"
#include "framework/fetch/TovBaseDataFetcherUrlManager.h"
#include "framework/fetch/TovModulesDataPerser.h"
#include "framework/testmode/TestModeClasses.h"
#include "platform/language/DeviceLanguage.h"
#include "platform/language/FakeDeviceLanguage.h"
#include "tests/testing/WorldFixture.h"

namespace fs = std::filesystem;
using namespace Tov::Base;
using namespace Tov::Base::EventAggregator;
using Core::TovBaseDataFetcher;
using Core::TovBaseDataFetcherUrlManager;
using State = TovBaseDataFetcher::TovBaseDataFetcherState;

namespace {

// The example configuration: cross-promotion on with three arguments, one empty and one
// with a blank; cross-promotion 3 off.
const char* kConfig = R"({
  "buildInformationData": {"platform": "Android", "bundleIdentifier": "Bus_App_7"},
  "baseInformationData": {"forceTestModeOn": true},
  "advertisementInformationData": {"enabled": true, "apiVersion": "2", "dataFetchingArguments": ["x"]},
  "crossPromotionInformationData": {"enabled": true, "apiVersion": "1", "dataFetchingArguments": ["A", "", "B C"]},
  "crossPromotion3InformationData": {"enabled": false, "apiVersion": "9", "dataFetchingArguments": ["Z"]},
  "interstitialInformationData": {"enabled": true, "apiVersion": "4"}
})";

// Values are lower-cased, so "Bus_App_7" becomes bus_app_7 and "B C" becomes b%20c. The empty
// argument is skipped, and the switched-off cross-promotion 3 leaves no trace. The advertisement
// and interstitial records add nothing although they are enabled.
const char* kExampleQuery =
    "bundle-identifier=bus_app_7&release-platform=android&language=englishgb&crosspromotion-api-version=1&"
    "crosspromotion-arg=a&crosspromotion-arg=b%20c";

// Loopback backend: answers "/" with the status and body the test sets.
class Backend {
public:
    Backend() {
        server_.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            // This handler runs on a server thread while the test thread may call Answer or
            // Targets, so status, body and the target list share one mutex.
            std::lock_guard lock(mutex_);
            targets_.push_back(req.target);
            res.status = status_;
            if (drip_) {
                // An endless answer, 64 KiB at a time, until the client lets go (or 16 MiB).
                res.set_chunked_content_provider(
                    "application/json", [this](size_t offset, httplib::DataSink& sink) {
                        static const std::string chunk(64 * 1024, ' ');
                        // The write fails once the client has closed the connection, which ends
                        // the stream early. The failed chunk is not counted, since sent_ then
                        // takes the offset before it.
                        if (offset >= (16u << 20) || !sink.write(chunk.data(), chunk.size())) {
                            sent_ = offset;
                            sink.done();
                            return false;
                        }
                        sent_ = offset + chunk.size();
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        return true;
                    });
                return;
            }
            res.set_content(body_, "application/json");
        });
        // One request per connection keeps an idle connection from occupying a server thread after
        // its answer.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so parallel test runs do not collide. Binding happens
        // before the thread starts, so Base can give the right address as soon as the constructor
        // returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the server really listens, because a stop called before that point might not
        // end the listening thread. The loop gives up after 5000 sleeps of a millisecond.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Backend() {
        server_.stop();
        thread_.join();
    }
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    std::vector<std::string> Targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    // The flag is atomic because it is set outside the mutex. It must be set before the fetch
    // starts, since the handler reads it once per request.
    void Drip() { drip_ = true; }
    size_t Sent() const { return sent_.load(); }
    // The trailing "/?" lets the query be appended as it is.
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/?"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
    int status_ = 200;
    std::string body_ = "{}";
    std::atomic<bool> drip_{false};
    std::atomic<size_t> sent_{0};
};

// Counts messages that contain the text, not occurrences within a message, so a part of a line is
// enough to match.
int CountLog(const std::string& text) {
    int n = 0;
    for (auto& e : engine::Debug::Captured())
        if (e.message.find(text) != std::string::npos)
            n++;
    return n;
}

class TovBaseDataFetcherTest : public WorldTest {
protected:
    // The configuration file, the language service and the backend address are put in place before
    // the singletons are first asked for. Keep that order when adding setup. The backend member is
    // already running here, as members are built before the constructor body.
    TovBaseDataFetcherTest() {
        const fs::path resources = fs::path(dataHome()) / "resources";
        fs::create_directories(resources);
        std::ofstream(resources / "TovBaseRuntimeData.json") << kConfig;
        ::setenv("BUSGAME_RESOURCES", resources.c_str(), 1);
        platform::DeviceLanguage::SetService(
            std::make_unique<platform::FakeDeviceLanguage>("English", "en_GB"));
        TestMode::RegisterFrameworkTestModeClasses();
        TovBaseDataFetcherUrlManager::SetDataUrlBases(backend.Base(), "", "");
        root = TovBase::Instance();
        fetcher = TovBaseDataFetcher::Instance();
        // The fetcher itself serves as the owner of these subscriptions, and the callbacks capture
        // the fixture, so they must not fire after the fixture is gone.
        fetcher->OnDataFetchComplete.Add(fetcher, "test", [this](const std::string&) { completes++; });
        fetcher->OnDataFetchFailure.Add(fetcher, "test", [this] { failures++; });
        // The three event types append to one vector with their own prefixes, so a test can check
        // the order of publishing as well as the values.
        TovBaseEventAggregator::GetEvent<OnCPReceiveDataEvent>().Subscribe(OnCPReceiveDataEvent::EventAction(
            fetcher, "cp", [this](const std::string& v) { published.push_back("cp:" + v); }));
        TovBaseEventAggregator::GetEvent<OnCP3ReceiveDataEvent>().Subscribe(
            OnCP3ReceiveDataEvent::EventAction(
                fetcher, "cp3", [this](const std::string& v) { published.push_back("cp3:" + v); }));
        TovBaseEventAggregator::GetEvent<OnInterstitialReceiveDataEvent>().Subscribe(
            OnInterstitialReceiveDataEvent::EventAction(
                fetcher, "int", [this](const std::string& v) { published.push_back("int:" + v); }));
        // Drops what setup logged, so that the counts in a test cover its own fetches only.
        engine::Debug::ClearCapture();
    }
    ~TovBaseDataFetcherTest() override {
        ::unsetenv("BUSGAME_RESOURCES");
        platform::DeviceLanguage::SetService(nullptr);
        // Request threads may still be talking to the backend, which is destroyed only after this
        // body. Waiting here, for 5000 short sleeps at most, lets them finish first.
        for (int i = 0; i < 5000 && TovBaseThreadManager::NumThreads() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Frames of dt until pred holds (the loopback answers in real time); false after maxFrames.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 3000, float dt = 0.02f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred())
                return true;
            Step(1, dt);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return pred();
    }
    // Retrying is not settled, so waiting on this goes through the whole series of retries.
    bool Settled() const {
        return fetcher->AssertState(State::Completed) || fetcher->AssertState(State::Failed);
    }

    Backend backend;
    TovBase* root = nullptr;
    TovBaseDataFetcher* fetcher = nullptr;
    int completes = 0;
    int failures = 0;
    std::vector<std::string> published;
};

TEST_F(TovBaseDataFetcherTest, SendsTheExampleQueryAndPublishesTheAnswer) {
    EXPECT_EQ(TovBaseDataFetcherUrlManager::GetBuildInformationUrl(), kExampleQuery);
    backend.Answer(200, R"({"crosspromotionData": {"b": [1, 2], "a": "x y"}, "other": 1})");
    fetcher->FetchData(false);
    EXPECT_TRUE(fetcher->IsFetching());
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(fetcher->State(), State::Completed);
    EXPECT_EQ(backend.Targets(), std::vector<std::string>{std::string("/?") + kExampleQuery});
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(CountLog("Starting data fetching from url: " + backend.Base() + kExampleQuery), 1);
    EXPECT_EQ(CountLog("Data fetched!"), 1);
    // Only the cross-promotion section is in the answer, yet the other two events are published as
    // well, with empty text. The section is written anew in compact form with sorted keys, which
    // puts "a" before "b".
    EXPECT_EQ(published, (std::vector<std::string>{R"(cp:{"a":"x y","b":[1,2]})", "cp3:", "int:"}));
    // The root keeps the answer exactly as received, with its blanks and key order.
    EXPECT_EQ(root->DataFetcherJSON(), R"({"crosspromotionData": {"b": [1, 2], "a": "x y"}, "other": 1})");
}

TEST_F(TovBaseDataFetcherTest, BothCrossPromotionRecordsOffLeaveTheThreeBuildParameters) {
    auto& data = root->RuntimeCoreData();
    data.crossPromotionInformationData.enabled = false;
    EXPECT_EQ(TovBaseDataFetcherUrlManager::GetBuildInformationUrl(),
              "bundle-identifier=bus_app_7&release-platform=android&language=englishgb");
    data.crossPromotionInformationData.enabled = true;
    // Arguments that are all empty leave just the version parameter, and cross-promotion 3 follows
    // with its own prefix. Changes to the runtime data take effect at the next call, without a
    // reload.
    data.crossPromotionInformationData.dataFetchingArguments = {"", ""};
    data.crossPromotion3InformationData.enabled = true;
    EXPECT_EQ(TovBaseDataFetcherUrlManager::GetBuildInformationUrl(),
              "bundle-identifier=bus_app_7&release-platform=android&language=englishgb"
              "&crosspromotion-api-version=1&crosspromotion3-api-version=9&crosspromotion3-arg=z");
}

TEST_F(TovBaseDataFetcherTest, EscapingKeepsTheSeparatorsAndEncodesWhatMayNotStandInAUri) {
    // The separators "=" and "&" survive because whole queries are passed through. A value that
    // contains them would therefore not be protected by this call.
    EXPECT_EQ(TovBaseDataFetcherUrlManager::EscapeUriString("a-b=c&d e\"f"), "a-b=c&d%20e%22f");
    // A "%" is escaped again, so text that is already escaped must not be passed in a second time.
    EXPECT_EQ(TovBaseDataFetcherUrlManager::EscapeUriString("ü#%"), "%C3%BC%23%25");
}

TEST_F(TovBaseDataFetcherTest, SixFailedRetriesTwoSecondsApartThenOneFailure) {
    backend.Answer(500, "down");
    const float start = engine::Time::time();
    fetcher->FetchData(false);
    // Larger steps shorten the real waiting: 12 seconds of delay take 240 frames of 0.05.
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 20000, 0.05f));
    EXPECT_EQ(fetcher->State(), State::Failed);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(completes, 0);
    // One first request plus six retries make seven, and six waits of two seconds give the 12
    // below.
    EXPECT_EQ(backend.Targets().size(), 7u);
    EXPECT_GE(engine::Time::time() - start, 12.0f);
    int last = -1;
    // Looks up the log position of retry n and demands that it lies after that of retry n-1. A
    // missing line leaves at on -1, which is never greater than last, so absence fails as well as
    // wrong order.
    for (int n = 1; n <= 6; ++n) {
        int at = -1;
        const auto& lines = engine::Debug::Captured();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].message.ends_with("Retrying... #" + std::to_string(n)))
                at = static_cast<int>(i);
        EXPECT_GT(at, last) << "retry " << n;
        last = at;
    }
    EXPECT_EQ(CountLog("Retrying... #7"), 0);
    EXPECT_EQ(CountLog("Unable to fetch the data, no more retrying."), 1);
    EXPECT_EQ(CountLog("Announcing the data fetch failure."), 1);
}

TEST_F(TovBaseDataFetcherTest, ARetryWaitsTwoSecondsOfGameTime) {
    backend.Answer(404, "no");
    fetcher->FetchData(false);
    ASSERT_TRUE(StepUntil([&] { return fetcher->AssertState(State::Retrying); }));
    // The count goes up when the wait begins, before the retry has been sent.
    EXPECT_EQ(fetcher->RetryCount(), 1);
    // 1.9 seconds stay just under the delay, so the backend has still seen a single request.
    world.StepSeconds(1.9f, 0.1f);
    EXPECT_EQ(backend.Targets().size(), 1u);
    // The new answer is set during the wait, so the second request is the one that succeeds.
    backend.Answer(200, "{}");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(fetcher->State(), State::Completed);
    EXPECT_EQ(backend.Targets().size(), 2u);
}

TEST_F(TovBaseDataFetcherTest, AForcedFetchWhileRetryingStartsOverWithOneRequest) {
    backend.Answer(500, "down");
    fetcher->FetchData(false);
    fetcher->FetchData(false);  // while Fetching: nothing
    ASSERT_TRUE(StepUntil([&] { return fetcher->AssertState(State::Retrying); }));
    // The second unforced call came while a request was under way and added none.
    EXPECT_EQ(backend.Targets().size(), 1u);
    backend.Answer(200, "{}");
    // Forcing drops the waiting retry and resets the count, so the new fetch has its full number
    // of retries again.
    fetcher->FetchData(true);
    EXPECT_EQ(fetcher->State(), State::Fetching);
    EXPECT_EQ(fetcher->RetryCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    // The cancelled retry never sends its request.
    world.StepSeconds(3.0f, 0.1f);
    // Three further seconds exceed the two-second delay, so a surviving retry would have made this
    // three. The two are the failed request and the forced one.
    EXPECT_EQ(backend.Targets().size(), 2u);
    EXPECT_EQ(completes, 1);
    // An empty JSON object is a readable answer: the events go out with empty text.
    EXPECT_EQ(published, (std::vector<std::string>{"cp:", "cp3:", "int:"}));
}

TEST_F(TovBaseDataFetcherTest, AnOversizedAnswerCountsAsAFailedRequest) {
    // Leading blanks are legal in JSON, so this body would parse. Its size alone, three bytes over
    // the cap, makes it fail.
    backend.Answer(200, std::string(TovBaseDataFetcher::MaxAnswerBytes + 1, ' ') + "{}");
    fetcher->FetchData(false);
    ASSERT_TRUE(StepUntil([&] { return fetcher->AssertState(State::Retrying); }));
    EXPECT_EQ(CountLog("The answer is larger than"), 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(TovBaseDataFetcherTest, AnAnswerThatGrowsPastTheCapIsCutOffWhileItArrives) {
    backend.Drip();
    fetcher->FetchData(false);
    ASSERT_TRUE(StepUntil([&] { return fetcher->AssertState(State::Retrying); }, 20000));
    EXPECT_EQ(CountLog("The answer is larger than"), 1);
    // A client that measured only after reading to the end would let the backend reach 16 MiB, or
    // 256 chunks. Staying below shows that the transfer was broken off.
    EXPECT_LT(backend.Sent(), size_t{16u << 20});
    EXPECT_EQ(completes, 0);
}

TEST_F(TovBaseDataFetcherTest, AnAddressWithoutAWebSchemeIsRefusedAtOnce) {
    TovBaseDataFetcherUrlManager::SetDataUrlBases("ftp://127.0.0.1/?", "", "");
    fetcher->FetchData(false);
    // No frame has been stepped yet, so the refusal happens inside FetchData, and no retry
    // follows.
    EXPECT_EQ(fetcher->State(), State::Failed);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(CountLog("The backend address is not a web address."), 1);
    EXPECT_TRUE(backend.Targets().empty());
}

struct UnreadableAnswer {
    const char* name;
    std::string body;
};

void PrintTo(const UnreadableAnswer& a, std::ostream* os) {
    *os << a.name;
}

class TovBaseDataFetcherUnreadable : public TovBaseDataFetcherTest,
                                     public ::testing::WithParamInterface<UnreadableAnswer> {};

// An answer that arrived but is no usable JSON object still counts as completed, since a retry is
// meant for failed requests. Listeners for completion run, but the data events stay silent, in
// contrast to "{}", which publishes empty text.
TEST_P(TovBaseDataFetcherUnreadable, CompletesWithoutRetryAndPublishesNothing) {
    backend.Answer(200, GetParam().body);
    fetcher->FetchData(false);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(fetcher->State(), State::Completed);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(CountLog("The backend answer could not be read"), 1);
    EXPECT_EQ(backend.Targets().size(), 1u);
    // The scheduler freed its slot.
    EXPECT_EQ(WWWSupport::Services::TovBaseWWWRequester::Instance()->RunningCount(), 0);
}

// Array, String and TooDeep are well-formed JSON. The first two fail because the root is no
// object, the last because of its nesting of 100 arrays inside the object.
INSTANTIATE_TEST_SUITE_P(
    Answers, TovBaseDataFetcherUnreadable,
    ::testing::Values(UnreadableAnswer{"Array", "[1, 2]"}, UnreadableAnswer{"Junk", "<html>oops"},
                      UnreadableAnswer{"Empty", ""}, UnreadableAnswer{"String", "\"crosspromotionData\""},
                      UnreadableAnswer{"TooDeep", "{\"crosspromotionData\": " + std::string(100, '[') +
                                                      std::string(100, ']') + "}"}),
    [](const ::testing::TestParamInfo<UnreadableAnswer>& info) { return std::string(info.param.name); });

TEST(TovModulesDataPerserTest, ValuesComeBackAsCompactJson) {
    ModulesDataServicers::TovModulesDataPerser perser;
    const std::string answer = R"({"s": "t", "n": null, "o": {"k": [1, {"x": true}]}, "f": 1.5})";
    // Strings keep their quotes and null comes back as the word, so the empty result further down
    // can only mean a missing key.
    EXPECT_EQ(perser.GetModuleData(answer, "s"), "\"t\"");
    EXPECT_EQ(perser.GetModuleData(answer, "n"), "null");
    EXPECT_EQ(perser.GetModuleData(answer, "o"), R"({"k":[1,{"x":true}]})");
    EXPECT_EQ(perser.GetModuleData(answer, "f"), "1.5");
    EXPECT_EQ(perser.GetModuleData(answer, "missing"), "");
    EXPECT_THROW(perser.GetModuleData("[]", "s"), ModulesDataServicers::TovModulesDataPerser::ParseError);
}

}  // namespace
