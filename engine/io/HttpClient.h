#pragma once
// The engine's HTTP client: GET transfers on the libcurl multi interface, driven only by
// Pump() (no threads of ours), plus reads of local files by path with the same request
// interface. Every request ends at a pump, never inside Get() or ReadFile(), so an owner that
// starts a request always sees it done in a later frame, also when it fails at once.
// Only http and https are fetched, also across redirects; other schemes fail.
// Every transfer is bounded: a body size cap, a whole-transfer time-out and a low-speed limit,
// so a hostile or broken server can neither fill memory nor hold a slot for ever.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/HttpRequest.h"

namespace engine {

class HttpClient {
public:
    struct Limits {
        // Bodies above this fail with "Response body too large"; fits the backend's answers and images.
        std::uint64_t maxBodyBytes = 64ull * 1024 * 1024;
        // Used when a request passes no time-out of its own.
        float defaultTimeoutSeconds = 120.0f;
        float connectTimeoutSeconds = 20.0f;
        // A transfer slower than this many bytes per second for lowSpeedSeconds fails.
        long lowSpeedBytesPerSecond = 64;
        long lowSpeedSeconds = 30;
        int maxRedirects = 10;
    };
    // The defaults, with BUSGAME_HTTP_MAX_BODY_BYTES (a positive byte count) over the body cap.
    static Limits DefaultLimits();

    HttpClient();
    explicit HttpClient(Limits limits);
    // Aborts whatever is still running; owners keep their (done) requests.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // timeoutSeconds <= 0: the client's default time-out for the whole transfer.
    std::shared_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds = 0.0f);
    // A local file, by plain path or "file://" + absolute path; done at the next pump.
    std::shared_ptr<HttpRequest> ReadFile(const std::string& path);

    // Moves every transfer on without blocking; finishes ended ones, releases aborted ones
    // and ones whose owner has let go of them.
    void Pump();
    int activeCount() const { return static_cast<int>(transfers_.size()); }
    const Limits& limits() const { return limits_; }

private:
    struct Transfer;
    void Release(Transfer& transfer);
    Limits limits_;
    void* multi_ = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
