#pragma once
// One transfer of the engine's HTTP client (a GET of an http/https URL, or a read of a local
// file by path), as its owner sees it. Made by HttpClient; the client fills it while it pumps.
// Reads happen on the main thread. Abort() and Dispose() may be called from any thread
// (owners dispose of worn-out transfers on worker threads): they only mark the request, and
// the client releases the transfer at its next pump.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }

    // True once the transfer has ended: completed, failed, timed out or aborted.
    bool isDone() const;
    // 0..1. With a known length, the share received; with an unknown length a value that grows
    // with every byte and stays below 1 (bytes / (bytes + 1 MiB)), so a stalled transfer is
    // visible as a progress that stops changing. 1 once done.
    float progress() const;
    std::uint64_t bytesDownloaded() const;
    // Empty on success. HTTP statuses >= 400 count as errors ("404 Not Found"); so do network
    // failures, time-outs, refused schemes ("URL scheme not allowed: file") and aborts.
    std::string error() const;
    bool hasError() const { return !error().empty(); }
    // 0 until a response status arrived (and for file reads).
    long responseCode() const;

    // The body received so far; complete once isDone. The body of an error status is kept.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::string text() const;

    // Ends the transfer: isDone becomes true with the error "Request aborted" (unless it had
    // already ended). Any thread.
    void Abort();
    // Abort() and drop the body. Any thread; the request must not be read afterwards.
    void Dispose();
    bool isDisposed() const { return disposed_.load(); }

private:
    friend class HttpClient;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    // Called by the client on the main thread.
    void Finish(std::string error, long responseCode);
    void SetProgress(std::uint64_t now, std::uint64_t total);
    bool Append(const char* data, size_t size);  // false once aborted
    void DropBody();
    bool abortRequested() const { return abortRequested_.load(); }

    const std::string url_;
    mutable std::mutex mutex_;
    bool done_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::uint64_t received_ = 0;
    std::uint64_t total_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::atomic<bool> abortRequested_{false};
    std::atomic<bool> disposed_{false};
};

}  // namespace engine
