#pragma once
// The engine's HTTP client: GET transfers on the libcurl multi interface, driven only by
// Pump() (no threads of ours), plus reads of local files by path with the same request
// interface. Every request ends at a pump, never inside Get() or ReadFile(), so an owner that
// starts a request always sees it done in a later frame, also when it fails at once.
// Only http and https are fetched, also across redirects; other schemes fail.
#include <memory>
#include <string>
#include <vector>

#include "engine/io/HttpRequest.h"

namespace engine {

class HttpClient {
public:
    HttpClient();
    // Aborts whatever is still running; owners keep their (done) requests.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // timeoutSeconds <= 0: no limit on the whole transfer (libcurl's connect time-out stays).
    std::shared_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds = 0.0f);
    // A local file, by plain path or "file://" + absolute path; done at the next pump.
    std::shared_ptr<HttpRequest> ReadFile(const std::string& path);

    // Moves every transfer on without blocking; finishes ended ones, releases aborted ones
    // and ones whose owner has let go of them.
    void Pump();
    int activeCount() const { return static_cast<int>(transfers_.size()); }

private:
    struct Transfer;
    void Release(Transfer& transfer);
    void* multi_ = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
