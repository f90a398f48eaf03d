/*
 * Runs the HTTP client against servers on the loopback address and checks results, progress,
 * limits and lifetimes. A request is started with Get or ReadFile and moves on when the client is
 * pumped, so the tests pump in loops with a bound on their length. One server is built on httplib
 * and offers well-formed answers at various speeds; the other sends raw bytes for answers that
 * break the protocol. Both serve from their own threads, and their destructors join them. The last
 * test leaves the pumping to the world's frame step.
 */
#include "engine/io/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>
#include <ostream>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/io/Http.h"
#include "tests/testing/WorldFixture.h"

using engine::HttpClient;
using engine::HttpRequest;
using ::testing::HasSubstr;

namespace {

std::string Body(size_t size) {
    std::string body(size, '\0');
    // Byte i is (i * 31 + 7) mod 256: 7, 38, 69 and so on, with 255 at i = 8 and 30 at i = 9. As
    // 31 is odd, all 256 values come up before the pattern repeats, zero bytes included, so text
    // handling or shifted data would show.
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return body;
}

// A loopback server in its own thread. Slow handlers wait at most a few seconds and are
// released when the fixture ends, so no test can hang on them.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Body(70000), "application/octet-stream");
        });
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello \xC3\xA9", "text/plain; charset=utf-8");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content("later", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Five seconds is far beyond the short time-outs used on this path, 0.3 and 0.5
            // seconds, so the client gives up first.
            WaitForRelease(std::chrono::seconds(5));
            res.set_content("late", "text/plain");
        });
        // Known length, sent in four parts with pauses between them.
        server_.Get("/paced", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(4000, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         std::string part =
                                             Body(4000).substr(offset, std::min<size_t>(1000, length));
                                         sink.write(part.data(), part.size());
                                         // No pause follows the last part: at offset 3000 the sum
                                         // is 4000, and the answer ends straight away.
                                         if (offset + part.size() < 4000)
                                             WaitForRelease(std::chrono::milliseconds(60));
                                         return true;
                                     });
        });
        // Unknown length (chunked), four parts.
        server_.Get("/chunked", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 // The total is not declared, so the provider must
                                                 // announce the end itself; done() sends the closing
                                                 // chunk.
                                                 if (offset >= 4000) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string part = Body(4000).substr(offset, 1000);
                                                 sink.write(part.data(), part.size());
                                                 WaitForRelease(std::chrono::milliseconds(60));
                                                 return true;
                                             });
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Get("/to-text",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        // A declared length far above any cap.
        server_.Get("/huge-known", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1024 * 1024, "application/octet-stream",
                                     [](size_t, size_t length, httplib::DataSink& sink) {
                                         // The length asked for can be the whole remaining
                                         // megabyte, so it is cut to 16 KiB pieces. Returning the
                                         // result of write ends the handler once the client has
                                         // hung up.
                                         std::string part(std::min<size_t>(length, 16384), 'x');
                                         return sink.write(part.data(), part.size());
                                     });
        });
        // No declared length: the cap must hold while the body streams in.
        server_.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // Stops at 2 MiB, so the answer ends even if the client enforced no cap.
                if (offset >= 2 * 1024 * 1024) {
                    sink.done();
                    return true;
                }
                std::string part(16384, 'y');
                return sink.write(part.data(), part.size());
            });
        });
        // A byte every 100 ms: progress moves, but far too slowly.
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                // Left alone this lasts about ten seconds, 100 bytes at 100 ms each, and it ends
                // early when the fixture is released.
                if (offset >= 100 || IsReleased()) {
                    sink.done();
                    return true;
                }
                bool ok = sink.write("d", 1);
                WaitForRelease(std::chrono::milliseconds(100));
                return ok;
            });
        });
        // Headers and a first part, then nothing.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
                // The second call holds the connection open in silence. Returning false then drops
                // it with 990 of the 1000 promised bytes unsent.
                if (offset > 0) {
                    WaitForRelease(std::chrono::seconds(10));
                    return false;
                }
                return sink.write("0123456789", 10);
            });
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // One request per connection: a kept-alive connection would hold stop() for seconds.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so test programs can run side by side. Binding happens
        // before the thread starts, which makes Url() valid as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and the join would hang.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Release comes before stop and join, because a handler still waiting would hold up the join,
    // for as long as ten seconds in /stall.
    ~LoopbackServer() {
        {
            // The flag is set under the lock; otherwise a handler that has just checked it and is
            // about to sleep could miss the wake-up.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    bool IsReleased() {
        std::lock_guard lock(mutex_);
        return released_;
    }
    // Sleeps for d or until the fixture is released, whichever comes first. The predicate ignores
    // stray wake-ups and returns at once when the release has already happened.
    template <class Duration>
    void WaitForRelease(Duration d) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, d, [this] { return released_; });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    // Guarded by mutex_, since the handlers read it on the server's threads.
    bool released_ = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Pumps like a frame loop would, recording progress; bounded in time.
    bool PumpUntilDone(const HttpRequest& r, std::vector<float>* progress = nullptr, double seconds = 10.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!r.isDone() && std::chrono::steady_clock::now() < end) {
            client.Pump();
            // Sampled while the request is unfinished, so the final 1.0 is not recorded and tests
            // can demand that the last sample is below 1.
            if (progress && !r.isDone())
                progress->push_back(r.progress());
            // Two milliseconds is short against the 60 ms pauses of the paced answers, so each
            // pause is sampled many times.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return r.isDone();
    }

    // The server is declared before the client, so the client is destroyed first and has let go of
    // its transfers when the server stops.
    LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, GetDeliversBytesTextAndStatus) {
    // Both requests are started before the first pump, so they are in progress together on one
    // client.
    auto bytes = client.Get(server.Url("/bytes"));
    auto text = client.Get(server.Url("/text"));
    ASSERT_TRUE(PumpUntilDone(*bytes));
    ASSERT_TRUE(PumpUntilDone(*text));
    EXPECT_EQ(bytes->error(), "");
    EXPECT_EQ(bytes->responseCode(), 200);
    std::string expected = Body(70000);
    EXPECT_EQ(bytes->bytes(), std::vector<std::uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(bytes->bytesDownloaded(), 70000u);
    EXPECT_EQ(bytes->progress(), 1.0f);
    EXPECT_EQ(text->text(), "hello \xC3\xA9");
    EXPECT_FALSE(text->hasError());
}

TEST_F(HttpClientTest, NothingEndsBeforeThePump) {
    auto r = client.Get(server.Url("/text"));
    // Even a URL that can be refused without any network waits for the pump, so callers never find
    // a request already finished when Get returns.
    auto refused = client.Get("file:///etc/hostname");
    EXPECT_FALSE(r->isDone());
    EXPECT_FALSE(refused->isDone());
    EXPECT_EQ(r->progress(), 0.0f);
    client.Pump();
    EXPECT_TRUE(refused->isDone());
}

TEST_F(HttpClientTest, ErrorStatusesAreErrorsWithTheirBody) {
    auto missing = client.Get(server.Url("/missing"));
    auto broken = client.Get(server.Url("/broken"));
    ASSERT_TRUE(PumpUntilDone(*missing));
    ASSERT_TRUE(PumpUntilDone(*broken));
    // The error is made of the status code and its reason phrase, and the body stays readable next
    // to it.
    EXPECT_EQ(missing->error(), "404 Not Found");
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->text(), "no such page");
    EXPECT_EQ(broken->error(), "503 Service Unavailable");
}

TEST_F(HttpClientTest, KnownLengthProgressClimbsInSteps) {
    auto r = client.Get(server.Url("/paced"));
    std::vector<float> progress;
    ASSERT_TRUE(PumpUntilDone(*r, &progress));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->bytes().size(), 4000u);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.front(), 0.0f);
    EXPECT_LT(progress.back(), 1.0f);
    // The pauses between parts are seen as partial progress.
    EXPECT_THAT(progress, ::testing::Contains(0.25f));
    // Parts of 1000 out of 4000 bytes give 0.25 after the first and 0.5 after the second. Both are
    // exact as floats, so comparing for equality is sound.
    EXPECT_THAT(progress, ::testing::Contains(0.5f));
    EXPECT_EQ(r->progress(), 1.0f);
}

TEST_F(HttpClientTest, UnknownLengthProgressGrowsWithBytesAndStaysBelowOne) {
    auto r = client.Get(server.Url("/chunked"));
    std::vector<float> progress;
    ASSERT_TRUE(PumpUntilDone(*r, &progress));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->bytesDownloaded(), 4000u);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.back(), 1.0f);
    // At least two distinct partial values: a stall detector sees movement.
    std::vector<float> partial;
    // Keeps positive values and folds repeats: samples 0, a, a, b leave a and b.
    for (float p : progress)
        if (p > 0.0f && (partial.empty() || partial.back() != p))
            partial.push_back(p);
    EXPECT_GE(partial.size(), 2u);
    EXPECT_EQ(r->progress(), 1.0f);
}

TEST_F(HttpClientTest, TimeOutEndsASlowTransferWithAnError) {
    // The time-out of this one request, in seconds.
    auto r = client.Get(server.Url("/slow"), 0.3f);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntilDone(*r));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_THAT(r->error(), HasSubstr("timed out"));
    // The server would answer after five seconds, so finishing in under three shows that the
    // time-out ended the request.
    EXPECT_LT(took, 3.0);
    EXPECT_TRUE(r->bytes().empty());
}

struct SchemeCase {
    const char* label;
    const char* url;
    const char* error;
};
// Test names show the label, not the bytes of the case.
void PrintTo(const SchemeCase& c, std::ostream* os) {
    *os << c.label;
}

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// testing::Test base next to the one HttpClientTest already has.
class HttpSchemeTest : public HttpClientTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(HttpSchemeTest, OnlyHttpAndHttpsAreFetched) {
    auto r = client.Get(GetParam().url);
    // One pump is enough, as a refused URL never opens a connection.
    client.Pump();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), GetParam().error);
    EXPECT_TRUE(r->bytes().empty());
    EXPECT_EQ(client.activeCount(), 0);
}

// FILE and file give the same message, so the scheme is matched without regard to case and
// reported in lower case. The labels also serve as test names, which googletest limits to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Urls, HttpSchemeTest,
    ::testing::Values(SchemeCase{"File", "file:///etc/hostname", "URL scheme not allowed: file"},
                      SchemeCase{"FileUpperCase", "FILE:///etc/hostname", "URL scheme not allowed: file"},
                      SchemeCase{"Ftp", "ftp://127.0.0.1/x", "URL scheme not allowed: ftp"},
                      SchemeCase{"Dict", "dict://127.0.0.1:1/x", "URL scheme not allowed: dict"},
                      SchemeCase{"NoScheme", "just text", "Malformed URL"},
                      SchemeCase{"Empty", "", "Malformed URL"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HttpClientTest, RedirectsFollowHttpButNeverLeaveIt) {
    auto ok = client.Get(server.Url("/to-text"));
    // The first URL is plain http and passes the check on Get, so the scheme has to be checked
    // again when the redirect arrives.
    auto toFile = client.Get(server.Url("/to-file"));
    ASSERT_TRUE(PumpUntilDone(*ok));
    ASSERT_TRUE(PumpUntilDone(*toFile));
    EXPECT_EQ(ok->text(), "hello \xC3\xA9");
    EXPECT_EQ(toFile->error(), "Redirect to a URL scheme not allowed: file");
    EXPECT_TRUE(toFile->bytes().empty());
}

TEST_F(HttpClientTest, ConnectionRefusedIsAnError) {
    // Port 1 on loopback: nothing listens there.
    auto r = client.Get("http://127.0.0.1:1/");
    ASSERT_TRUE(PumpUntilDone(*r));
    EXPECT_FALSE(r->error().empty());
    // No answer was received, so there is no status to report.
    EXPECT_EQ(r->responseCode(), 0);
}

TEST_F(HttpClientTest, AbortEndsAtOnceAndTheNextPumpReleasesTheTransfer) {
    auto r = client.Get(server.Url("/slow"));
    // Starts the transfer, so that Abort acts on something already running.
    client.Pump();
    r->Abort();
    // Abort is the exception to the rule that requests end in the pump: the caller sees the end at
    // once, and the client drops its side at the next pump.
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "Request aborted");
    client.Pump();
    EXPECT_EQ(client.activeCount(), 0);
}

TEST_F(HttpClientTest, DisposeFromAWorkerThreadIsSafe) {
    auto r = client.Get(server.Url("/slow"));
    client.Pump();
    // The worker owns a copy of the shared pointer and resets that copy, hence mutable. The test's
    // own r keeps the request alive for the checks at the end.
    std::thread worker([r]() mutable {
        r->Dispose();
        r.reset();
    });
    // The main thread goes on pumping while the worker disposes.
    for (int i = 0; i < 20; ++i) client.Pump();
    worker.join();
    // Pumped once more after the join, when the disposal has certainly happened, so the count
    // below does not depend on timing.
    client.Pump();
    EXPECT_EQ(client.activeCount(), 0);
    EXPECT_TRUE(r->isDisposed());
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(HttpClientTest, RequestsNobodyHoldsAreReleased) {
    // The returned pointer is dropped right here. The client does not keep the request alive for
    // itself, so the next pump lets the transfer go.
    client.Get(server.Url("/slow"));
    client.Pump();
    EXPECT_EQ(client.activeCount(), 0);
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsWhatIsRunning) {
    std::shared_ptr<HttpRequest> r;
    {
        // The request outlives this client, so its destructor has to finish the request with an
        // error; otherwise the holder would wait for ever.
        HttpClient local;
        r = local.Get(server.Url("/slow"));
        local.Pump();
    }
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "Request aborted");
}

class HttpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::MakeFreshDataHome();
        path_ = dir_ + "/cached.tovc";
        // The length of 6 is given because the data contains a zero byte, where a plain C string
        // would end.
        std::ofstream(path_, std::ios::binary) << std::string("\x89PNG\0\1", 6);
    }
    void TearDown() override { testing_support::RemoveTree(dir_); }
    std::string dir_, path_;
    HttpClient client;
};

TEST_F(HttpFileTest, ReadsAFileByPathAtTheNextPump) {
    auto plain = client.ReadFile(path_);
    auto url = client.ReadFile("file://" + path_);
    EXPECT_FALSE(plain->isDone());
    client.Pump();
    ASSERT_TRUE(plain->isDone());
    ASSERT_TRUE(url->isDone());
    EXPECT_EQ(plain->error(), "");
    EXPECT_EQ(plain->bytes(), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1}));
    EXPECT_EQ(url->bytes(), plain->bytes());
    EXPECT_EQ(plain->progress(), 1.0f);
}

TEST_F(HttpFileTest, MissingFilesAndFoldersAreErrors) {
    auto missing = client.ReadFile(dir_ + "/nothing.tovc");
    auto folder = client.ReadFile(dir_);
    client.Pump();
    // Both errors are there after a single pump, as with a successful file read.
    EXPECT_THAT(missing->error(), HasSubstr("No such file or directory"));
    EXPECT_THAT(folder->error(), HasSubstr("Is a directory"));
    EXPECT_TRUE(missing->bytes().empty());
}

// ---- limits: body size, time-out, low speed, redirects ----

class HttpLimitsTest : public HttpClientTest {
protected:
    static HttpClient::Limits Tight() {
        HttpClient::Limits limits;
        // The cap is 102,400 bytes: more than the 70,000 of /bytes and less than either of the
        // huge answers.
        limits.maxBodyBytes = 100 * 1024;
        limits.defaultTimeoutSeconds = 0.5f;
        limits.lowSpeedBytesPerSecond = 0;  // each test turns on what it checks
        return limits;
    }
};

TEST_F(HttpLimitsTest, DefaultsBoundEveryTransfer) {
    HttpClient::Limits limits = HttpClient::DefaultLimits();
    EXPECT_GE(limits.maxBodyBytes, 16u * 1024 * 1024);  // the backend's images fit
    EXPECT_GT(limits.defaultTimeoutSeconds, 0.0f);
    EXPECT_GT(limits.lowSpeedBytesPerSecond, 0);
    EXPECT_GT(limits.lowSpeedSeconds, 0);
    // A client built without limits takes the defaults.
    EXPECT_EQ(client.limits().maxBodyBytes, limits.maxBodyBytes);
}

TEST_F(HttpLimitsTest, TheBodyCapComesFromTheEnvironment) {
    setenv("BUSGAME_HTTP_MAX_BODY_BYTES", "12345", 1);
    EXPECT_EQ(HttpClient::DefaultLimits().maxBodyBytes, 12345u);
    // A negative number or a word is ignored, and the built-in value of Limits{} applies.
    setenv("BUSGAME_HTTP_MAX_BODY_BYTES", "-5", 1);
    EXPECT_EQ(HttpClient::DefaultLimits().maxBodyBytes, HttpClient::Limits{}.maxBodyBytes);
    setenv("BUSGAME_HTTP_MAX_BODY_BYTES", "lots", 1);
    EXPECT_EQ(HttpClient::DefaultLimits().maxBodyBytes, HttpClient::Limits{}.maxBodyBytes);
    // The environment belongs to the whole process, so the variable is removed before other tests
    // build clients from it.
    unsetenv("BUSGAME_HTTP_MAX_BODY_BYTES");
}

TEST_F(HttpLimitsTest, BodiesAboveTheCapFailAndAreNotKept) {
    HttpClient::Limits limits = Tight();
    // Long enough that the cap, and not the half second from Tight(), is what ends the large
    // transfers.
    limits.defaultTimeoutSeconds = 20.0f;
    HttpClient capped(limits);
    auto known = capped.Get(server.Url("/huge-known"));
    auto chunked = capped.Get(server.Url("/huge-chunked"));
    auto small = capped.Get(server.Url("/bytes"));  // 70,000 bytes: under the cap
    // PumpUntilDone drives the fixture's own client, so a test with a client of its own pumps it
    // here. 5000 rounds of 2 ms bound the wait at roughly ten seconds.
    for (int i = 0; i < 5000 && !(known->isDone() && chunked->isDone() && small->isDone()); ++i) {
        capped.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(known->isDone() && chunked->isDone() && small->isDone());
    EXPECT_THAT(known->error(), HasSubstr("Response body too large"));
    EXPECT_THAT(chunked->error(), HasSubstr("Response body too large"));
    // The part received before the cap was hit is thrown away, so nobody can take it for a
    // complete body.
    EXPECT_TRUE(known->bytes().empty());
    EXPECT_TRUE(chunked->bytes().empty());
    // The small transfer shares the client with the two that fail and is not disturbed by them.
    EXPECT_EQ(small->error(), "");
    EXPECT_EQ(small->bytes().size(), 70000u);
}

TEST_F(HttpLimitsTest, ARequestWithoutItsOwnTimeOutGetsTheDefault) {
    HttpClient bounded(Tight());
    // /stall goes silent after its first ten bytes and /slow before it sends anything, so the
    // default is tested both during a body and before an answer.
    auto stalled = bounded.Get(server.Url("/stall"));
    auto slow = bounded.Get(server.Url("/slow"));
    for (int i = 0; i < 2500 && !(stalled->isDone() && slow->isDone()); ++i) {
        bounded.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(stalled->isDone());
    ASSERT_TRUE(slow->isDone());
    EXPECT_THAT(stalled->error(), HasSubstr("timed out"));
    EXPECT_THAT(slow->error(), HasSubstr("timed out"));
}

TEST_F(HttpLimitsTest, ADrippingServerFailsTheLowSpeedLimit) {
    HttpClient::Limits limits = Tight();
    limits.defaultTimeoutSeconds = 30.0f;  // the low-speed limit must end it, not the time-out
    // The server sends about 10 bytes a second against the 1000 demanded, so one second of
    // measuring is enough to fail it.
    limits.lowSpeedBytesPerSecond = 1000;
    limits.lowSpeedSeconds = 1;
    HttpClient bounded(limits);
    auto r = bounded.Get(server.Url("/drip"));
    for (int i = 0; i < 4000 && !r->isDone(); ++i) {
        bounded.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(r->isDone());
    EXPECT_THAT(r->error(), HasSubstr("too slow"));
}

TEST_F(HttpLimitsTest, RedirectLoopsEnd) {
    auto r = client.Get(server.Url("/loop"));
    ASSERT_TRUE(PumpUntilDone(*r));
    // The server would redirect for ever, so it is the client that has to count and stop.
    EXPECT_THAT(r->error(), HasSubstr("redirects"));
    auto toFile = client.Get(server.Url("/to-file"));
    ASSERT_TRUE(PumpUntilDone(*toFile));
    EXPECT_EQ(toFile->error(), "Redirect to a URL scheme not allowed: file");
}

// A loopback server that answers one connection with fixed bytes, for answers no HTTP
// library sends: broken chunked encoding, a body cut short, a reset.
class RawServer {
public:
    RawServer(std::string answer, bool reset) : answer_(std::move(answer)), reset_(reset) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system for a free port, which getsockname reads back below. The socket
        // is listening before the thread starts, so a client can connect as soon as the
        // constructor returns.
        addr.sin_port = 0;
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listen_, 4);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread notices the flag within one 20 ms poll. The listening socket is closed after the
    // join because the thread uses it until then.
    ~RawServer() {
        stop_ = true;
        thread_.join();
        close(listen_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    void Serve() {
        pollfd p{listen_, POLLIN, 0};
        while (!stop_) {
            // The short poll, in place of a blocking accept, lets the loop look at stop_ again.
            if (poll(&p, 1, 20) <= 0)
                continue;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::string request;
            char buf[1024];
            pollfd c{fd, POLLIN, 0};
            // The request head is read to its blank line before the answer goes out, since closing
            // a socket with unread input can send a reset and spoil the cases meant to end
            // normally. The search covers all the text so far, as the blank line may be split
            // between two reads.
            while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
                if (poll(&c, 1, 20) <= 0)
                    continue;
                ssize_t n = read(fd, buf, sizeof buf);
                if (n <= 0)
                    break;
                request.append(buf, static_cast<size_t>(n));
            }
            (void)!write(fd, answer_.data(), answer_.size());
            if (reset_) {
                linger l{1, 0};  // close with RST instead of FIN
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            }
            // For the cut-off cases this close is the end of the answer: the client gets 3 bytes
            // of the 100 it was promised.
            close(fd);
        }
    }

    std::string answer_;
    bool reset_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// With reset set, the connection ends with a TCP reset once the answer is written; otherwise it
// closes normally.
struct BrokenAnswerCase {
    const char* label;
    const char* answer;
    bool reset;
};
void PrintTo(const BrokenAnswerCase& c, std::ostream* os) {
    *os << c.label;
}

class HttpBrokenAnswerTest : public ::testing::TestWithParam<BrokenAnswerCase> {};

TEST_P(HttpBrokenAnswerTest, IsAnErrorNeverASuccess) {
    RawServer raw(GetParam().answer, GetParam().reset);
    HttpClient::Limits limits;
    limits.defaultTimeoutSeconds = 5.0f;
    HttpClient client(limits);
    auto r = client.Get(raw.Url());
    // 3000 rounds of 2 ms take at least six seconds, longer than the five-second time-out, so a
    // client that missed the fault would still finish and fail on the last check.
    for (int i = 0; i < 3000 && !r->isDone(); ++i) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(r->isDone());
    EXPECT_FALSE(r->error().empty()) << r->text();
    // A time-out would also be an error, but it would mean that the client had kept waiting
    // without recognising the broken answer.
    EXPECT_THAT(r->error(), ::testing::Not(HasSubstr("timed out")));
}

// Chunk sizes are hexadecimal, so ChunkCutShort promises 256 bytes and delivers 3. NoLastChunk
// sends a complete chunk but leaves out the zero-sized one that marks the end, so a client that
// took the close for the end would wrongly report success.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpBrokenAnswerTest,
    ::testing::Values(
        BrokenAnswerCase{"ChunkSizeNotHex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",
                         false},
        BrokenAnswerCase{"ChunkCutShort", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100\r\nabc", false},
        BrokenAnswerCase{"NoLastChunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", false},
        BrokenAnswerCase{"LengthCutShort", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", false},
        BrokenAnswerCase{"ResetMidBody", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", true},
        BrokenAnswerCase{"ResetBeforeAnswer", "", true},
        BrokenAnswerCase{"NotHttp", "SSH-2.0-OpenSSH\r\n", false}),
    [](const auto& info) { return std::string(info.param.label); });

class HttpSystemTest : public WorldTest {};

// Goes through the static Http calls, with no client to pump by hand: each Step does that work.
TEST_F(HttpSystemTest, TheWorldPumpsRequestsOncePerFrame) {
    LoopbackServer server;
    auto r = engine::Http::Get(server.Url("/text"));
    std::string path = dataHome() + "/f.bin";
    std::ofstream(path) << "file body";
    auto file = engine::Http::ReadFile(path);
    EXPECT_FALSE(file->isDone());
    // A single step completes the file read, while the network request below may need many.
    Step();
    EXPECT_TRUE(file->isDone());
    EXPECT_EQ(file->text(), "file body");
    // Bounded at 2000 steps with 2 ms between them, about four seconds, so a lost answer fails the
    // test instead of hanging it.
    for (int i = 0; i < 2000 && !r->isDone(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->text(), "hello \xC3\xA9");
}

}  // namespace
