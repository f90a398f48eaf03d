/*
 * Tests the request scheduler and its request handles against a loopback server whose answers the
 * test can hold back. A handle asks the shared requester for a slot; six may run, later ones wait
 * until a running one finishes. Stepping frames drives the scheduler, runs the owners' callbacks
 * and moves the queue, while the transfers proceed in real time on other threads. Stall detection
 * counts game time, so the size of a step decides whether a test provokes a stall or avoids one.
 */
#include "framework/fetch/TovBaseWWWRequester.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "framework/core/TovBaseThreadManager.h"
#include "framework/fetch/TovBaseWWWRequest.h"
#include "tests/testing/WorldFixture.h"

using Tov::Base::TovBaseThreadManager;
using Tov::Base::WWWSupport::TovBaseWWWRequest;
using Tov::Base::WWWSupport::Services::TovBaseWWWRequester;
using Tov::Base::WWWSupport::Services::TovBaseWWWRequestState;

namespace {

// Loopback server. "/hold?id=N" answers only once N is released (or at the end of the test);
// "/drip" sends a byte every 20 ms for a while; every handler is bounded in time.
class Server {
public:
    Server() {
        // A held request blocks its worker thread, and abandoned ones stay blocked until released.
        // With 24 workers, the eight handles of the largest test still leave room for others.
        server_.new_task_queue = [] { return new httplib::ThreadPool(24); };
        server_.Get("/hold", [this](const httplib::Request& req, httplib::Response& res) {
            int id = std::stoi(req.get_param_value("id"));
            // Counted before the wait, so arrivals tells how many requests reached the server, not
            // how many were answered.
            arrivals_++;
            std::unique_lock lock(mutex_);
            // Released ids stay in the set, so a Release that comes before its request is not
            // lost. The ten seconds bound the wait if a test ends badly.
            cv_.wait_for(lock, std::chrono::seconds(10), [&] { return all_ || released_.count(id); });
            res.set_content("held " + std::to_string(id), "text/plain");
        });
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("fine", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                    // Sixty bytes at 20 ms apiece last about 1.2 seconds. Waiting on the condition
                    // variable instead of sleeping lets the destructor cut the pause short.
                    if (offset >= 60) {
                        sink.done();
                        return true;
                    }
                    sink.write("x", 1);
                    std::unique_lock lock(mutex_);
                    cv_.wait_for(lock, std::chrono::milliseconds(20), [&] { return all_; });
                    return true;
                });
        });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        {
            // Held handlers must be let go before the server stops, or joining its thread could
            // last until their ten seconds run out.
            std::lock_guard lock(mutex_);
            all_ = true;
        }
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }
    void Release(int id) {
        std::lock_guard lock(mutex_);
        released_.insert(id);
        cv_.notify_all();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string Hold(int id) const { return Url("/hold?id=" + std::to_string(id)); }
    int arrivals() const { return arrivals_.load(); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::set<int> released_;
    bool all_ = false;
    std::atomic<int> arrivals_{0};
};

int CountLog(const std::string& text) {
    int n = 0;
    for (auto& e : engine::Debug::Captured())
        if (e.message.find(text) != std::string::npos)
            n++;
    return n;
}

class RequesterTest : public WorldTest {
protected:
    ~RequesterTest() override {
        // The server goes first, which releases held transfers. Waiting for the request threads
        // before that could use up the whole bound, as they might still be waiting for an answer.
        server.reset();
        for (int i = 0; i < 5000 && TovBaseThreadManager::NumThreads() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Requests made here start by themselves, so they are running or pending as soon as this
    // returns. The counter behind doneCount must outlive the request.
    std::unique_ptr<TovBaseWWWRequest> Request(const std::string& url, int* doneCount) {
        auto r = std::make_unique<TovBaseWWWRequest>(url, true);
        r->OnRequestDone.Add(this, "count", [doneCount] { ++*doneCount; });
        return r;
    }

    // Frames of little game time while real time passes, until pred holds (bounded).
    template <class Pred>
    bool PumpUntil(Pred pred, float dt = 0.001f) {
        // A full wait is 5000 steps of 0.001, or 5 seconds of game time. That is below the
        // eight-second stall limit, so one such wait on a silent server does not cause a recall by
        // itself.
        for (int i = 0; i < 5000; ++i) {
            if (pred())
                return true;
            Step(1, dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }

    TovBaseWWWRequester* requester() { return TovBaseWWWRequester::Instance(); }

    std::unique_ptr<Server> server = std::make_unique<Server>();
};

TEST_F(RequesterTest, SixRunSeventhQueuesAndTakesTheFirstFreedSlotAfterOwnerCallbacks) {
    std::vector<int> done(7, 0);
    std::vector<std::unique_ptr<TovBaseWWWRequest>> requests;
    for (int i = 0; i < 7; ++i) requests.push_back(Request(server->Hold(i), &done[i]));
    // The slots are given out during construction; no frame has been stepped so far.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(requests[i]->RequestState(), TovBaseWWWRequestState::Running) << i;
    EXPECT_EQ(requests[6]->RequestState(), TovBaseWWWRequestState::Pending);
    EXPECT_TRUE(engine::Debug::Contains("Adding a request to the pending list.\n Url: " + server->Hold(6)));
    EXPECT_EQ(requester()->RunningCount(), 6);

    ASSERT_TRUE(PumpUntil([&] { return server->arrivals() == 6; }));
    // Gives a seventh request that was started by mistake some frames to show up at the server.
    Step(20, 0.001f);
    EXPECT_EQ(server->arrivals(), 6);

    // Starts as None, so the later comparison with Pending also proves that the second callback
    // ran.
    TovBaseWWWRequestState seventhDuringCallback = TovBaseWWWRequestState::None;
    requests[0]->OnRequestDone.Add(this, "seen",
                                   [&] { seventhDuringCallback = requests[6]->RequestState(); });
    server->Release(0);
    ASSERT_TRUE(PumpUntil([&] { return done[0] == 1; }));
    EXPECT_TRUE(requests[0]->IsCompleted());
    EXPECT_FALSE(requests[0]->HasError());
    EXPECT_EQ(requests[0]->RequestWWW()->text(), "held 0");
    EXPECT_EQ(seventhDuringCallback, TovBaseWWWRequestState::Pending)
        << "owner callbacks run before the queue moves";
    // The pump stopped right after the frame that ran the callback, so the freed slot was filled
    // within that same frame.
    EXPECT_EQ(requests[6]->RequestState(), TovBaseWWWRequestState::Running);
    EXPECT_EQ(requester()->RunningCount(), 6);
    EXPECT_TRUE(engine::Debug::Contains("Starting next pending request"));
    EXPECT_TRUE(PumpUntil([&] { return server->arrivals() == 7; }));

    for (int i = 1; i < 7; ++i) server->Release(i);
    ASSERT_TRUE(
        PumpUntil([&] { return std::all_of(done.begin(), done.end(), [](int d) { return d == 1; }); }));
    EXPECT_EQ(requester()->RunningCount(), 0);
    EXPECT_EQ(requester()->PendingCount(), 0);
}

TEST_F(RequesterTest, StalledTransferIsRecalledThreeTimesThenTimesOut) {
    int done = 0;
    auto r = Request(server->Hold(100), &done);
    // Large frames: game time runs out while the server holds every attempt.
    for (int i = 0; i < 200 && done == 0; ++i) Step(1, 0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(CountLog("Recalling request.\n Url: " + server->Hold(100)), 3);
    // A timeout still calls the owner once, but the request does not count as completed and has no
    // response object. Owners must check for this before reading the answer.
    EXPECT_EQ(r->RequestState(), TovBaseWWWRequestState::Timeout);
    EXPECT_FALSE(r->IsCompleted());
    EXPECT_EQ(r->RequestWWW(), nullptr);
    EXPECT_EQ(requester()->RunningCount(), 0);
    // Another 20 seconds cover two stall periods, so a leftover attempt would have called back
    // again.
    Step(40, 0.5f);
    EXPECT_EQ(done, 1);
    r->StartRequest();
    EXPECT_EQ(r->RequestState(), TovBaseWWWRequestState::Timeout) << "a timed-out request never starts again";
}

TEST_F(RequesterTest, StallCountsEightSecondsOfGameTimeWithoutProgress) {
    int done = 0;
    auto r = Request(server->Hold(101), &done);
    // Without this extra step the sums below would be off by one: the recall comes on the 17th
    // step, not the 16th.
    Step(1, 0.5f);   // first check always counts as progress
    Step(15, 0.5f);  // 7.5 s without progress
    EXPECT_EQ(CountLog("Recalling request."), 0);
    Step(1, 0.5f);  // 8 s
    EXPECT_EQ(CountLog("Recalling request."), 1);
    EXPECT_EQ(r->RequestState(), TovBaseWWWRequestState::Running) << "the restart keeps its slot";
    EXPECT_EQ(requester()->RunningCount(), 1);
}

TEST_F(RequesterTest, SlowTransferThatKeepsProgressingIsNeverRecalled) {
    int done = 0;
    auto r = Request(server->Url("/drip"), &done);
    // A stall needs 16 steps without a byte: 400 ms of real time here, far more than the
    // drip's 20 ms, even on a loaded machine.
    for (int i = 0; i < 400 && done == 0; ++i) {
        // Each step is worth 0.5 seconds of game time, so the transfer lasts far longer than eight
        // seconds in total. Only the bytes that keep arriving prevent a recall.
        Step(1, 0.5f);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_EQ(done, 1);
    EXPECT_TRUE(r->IsCompleted());
    EXPECT_EQ(CountLog("Recalling request."), 0);
    EXPECT_EQ(r->RequestWWW()->bytes().size(), 60u);
}

// Cancelling differs from finishing: the owner is not called and the freed slot stays empty. The
// queue moves on only when another running request ends, which the releases further down bring
// about.
TEST_F(RequesterTest, StoppingPendingAndRunningRequestsGivesNoCallbackAndStartsNothing) {
    std::vector<int> done(8, 0);
    std::vector<std::unique_ptr<TovBaseWWWRequest>> requests;
    for (int i = 0; i < 8; ++i) requests.push_back(Request(server->Hold(i), &done[i]));
    requests[7]->StopRequest();  // pending
    EXPECT_EQ(requests[7]->RequestState(), TovBaseWWWRequestState::Cancelled);
    // Two of the eight were waiting; the one left is request 6.
    EXPECT_EQ(requester()->PendingCount(), 1);
    requests[0]->StopRequest();  // running
    EXPECT_EQ(requests[0]->RequestState(), TovBaseWWWRequestState::Cancelled);
    EXPECT_EQ(requests[0]->RequestWWW(), nullptr);
    EXPECT_EQ(requester()->RunningCount(), 5);
    Step(5, 0.001f);
    EXPECT_EQ(requests[6]->RequestState(), TovBaseWWWRequestState::Pending)
        << "cancelling does not move the queue";
    EXPECT_TRUE(engine::Debug::Contains("Stopping request.\n Url: " + server->Hold(0)));

    for (int i = 0; i < 8; ++i) server->Release(i);
    ASSERT_TRUE(PumpUntil([&] { return done[6] == 1; }));
    EXPECT_EQ(done[0], 0);
    EXPECT_EQ(done[7], 0);
    // A cancelled request cannot be used again; a new handle is needed.
    requests[0]->StartRequest();
    EXPECT_EQ(requests[0]->RequestState(), TovBaseWWWRequestState::Cancelled);
}

TEST_F(RequesterTest, FailuresCompleteWithErrorAndFreeTheSlot) {
    // A port nothing listens on: bind one, then close it.
    int closedPort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, which makes bind choose a free one.
        // getsockname then reads the number back.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        closedPort = ntohs(addr.sin_port);
        ::close(fd);  // never listened: connections are refused
    }
    int refusedDone = 0, missingDone = 0;
    auto refused = Request("http://127.0.0.1:" + std::to_string(closedPort) + "/x", &refusedDone);
    auto missing = Request(server->Url("/missing"), &missingDone);
    ASSERT_TRUE(PumpUntil([&] { return refusedDone == 1 && missingDone == 1; }))
        << refusedDone << " " << missingDone << " " << static_cast<int>(refused->RequestState()) << " "
        << static_cast<int>(missing->RequestState());
    EXPECT_TRUE(refused->IsCompleted());
    EXPECT_TRUE(refused->HasError());
    // A 404 is treated like a refused connection: completed and with an error at once. IsCompleted
    // alone therefore does not mean success.
    EXPECT_TRUE(missing->IsCompleted());
    EXPECT_TRUE(missing->HasError());
    EXPECT_EQ(requester()->RunningCount(), 0);
    EXPECT_EQ(CountLog("Request completed."), 2);
}

TEST_F(RequesterTest, OwnerCallbackThatThrowsStillFreesTheSlot) {
    std::vector<int> done(7, 0);
    std::vector<std::unique_ptr<TovBaseWWWRequest>> requests;
    for (int i = 0; i < 7; ++i) requests.push_back(Request(server->Hold(i), &done[i]));
    // Added after the counting callback, so done[0] is raised as well. The exception must end up
    // in the log and not leave the scheduler before request 6 gets the slot.
    requests[0]->OnRequestDone.Add(this, "throw", [] { throw std::runtime_error("answer is not JSON"); });
    server->Release(0);
    ASSERT_TRUE(PumpUntil([&] { return done[0] == 1; }));
    EXPECT_EQ(requests[6]->RequestState(), TovBaseWWWRequestState::Running);
    EXPECT_TRUE(engine::Debug::Contains("answer is not JSON"));
}

TEST_F(RequesterTest, OwnerMayDropItsHandleInsideTheCallback) {
    int done = 0;
    auto r = std::make_unique<TovBaseWWWRequest>(server->Url("/ok"), true);
    // The callback destroys the very request that is calling it, so the scheduler must not rely on
    // the handle afterwards. The count is raised first, so the lambda touches nothing captured
    // once the request is gone.
    r->OnRequestDone.Add(this, "drop", [&] {
        done++;
        r.reset();
    });
    ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(requester()->RunningCount(), 0);
}

TEST_F(RequesterTest, RequestWithoutAutoStartWaitsAndStartsOnce) {
    int done = 0;
    TovBaseWWWRequest r(server->Url("/ok"), false);
    r.OnRequestDone.Add(this, "count", [&] { done++; });
    Step(3, 0.001f);
    EXPECT_EQ(r.RequestState(), TovBaseWWWRequestState::None);
    r.StartRequest();
    // The second start is ignored. The ten extra frames below would reveal a second transfer by
    // another callback.
    r.StartRequest();
    ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
    Step(10, 0.001f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(r.RequestWWW()->text(), "fine");
}

}  // namespace
