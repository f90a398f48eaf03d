/*
 * Holds the result of one transfer under a mutex, with the abort and dispose flags as atomics
 * beside it. The client adds data through Append and SetProgress and closes with Finish, while an
 * owner may Abort at any moment. Whichever ends the request first sets its outcome, and later data
 * is refused.
 */
#include "engine/io/HttpRequest.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool HttpRequest::isDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

float HttpRequest::progress() const {
    std::lock_guard lock(mutex_);
    if (done_)
        return 1.0f;
    if (total_ > 0) {
        double p = static_cast<double>(received_) / static_cast<double>(total_);
        return static_cast<float>(p > 1.0 ? 1.0 : p);
    }
    // With no known length, 1 MiB received gives 0.5 and 3 MiB gives 0.75.
    const double scale = 1024.0 * 1024.0;
    float p = static_cast<float>(static_cast<double>(received_) / (static_cast<double>(received_) + scale));
    // Never report 1 before the end, however large the body.
    return p < 1.0f ? p : std::nextafter(1.0f, 0.0f);
}

std::uint64_t HttpRequest::bytesDownloaded() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::string HttpRequest::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

long HttpRequest::responseCode() const {
    std::lock_guard lock(mutex_);
    return responseCode_;
}

std::string HttpRequest::text() const {
    std::lock_guard lock(mutex_);
    return std::string(bytes_.begin(), bytes_.end());
}

void HttpRequest::Abort() {
    // Set before taking the lock, so the client's next callback stops the transfer.
    abortRequested_ = true;
    std::lock_guard lock(mutex_);
    if (!done_) {
        done_ = true;
        error_ = "Request aborted";
    }
}

void HttpRequest::Dispose() {
    disposed_ = true;
    // Abort comes first: once the request is done, Append adds nothing, so the body freed below
    // stays empty.
    Abort();
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t>().swap(bytes_);
}

void HttpRequest::Finish(std::string error, long responseCode) {
    std::lock_guard lock(mutex_);
    if (done_)
        return;  // aborted meanwhile: keep "Request aborted"
    done_ = true;
    error_ = std::move(error);
    // A code of 0 means no response, and leaves the stored value alone.
    if (responseCode != 0)
        responseCode_ = responseCode;
}

void HttpRequest::SetProgress(std::uint64_t now, std::uint64_t total) {
    std::lock_guard lock(mutex_);
    if (done_)
        return;
    total_ = total;
    // The count only grows, so progress does not jump back when a smaller number is reported.
    if (now > received_)
        received_ = now;
}

bool HttpRequest::Append(const char* data, size_t size) {
    if (abortRequested_)
        return false;
    std::lock_guard lock(mutex_);
    // Checked again under the lock, since an abort may have come in after the first test.
    if (done_)
        return false;
    bytes_.insert(bytes_.end(), reinterpret_cast<const std::uint8_t*>(data),
                  reinterpret_cast<const std::uint8_t*>(data) + size);
    received_ = std::max<std::uint64_t>(received_, bytes_.size());
    return true;
}

void HttpRequest::DropBody() {
    std::lock_guard lock(mutex_);
    // Swapping with an empty vector frees the memory, which clear() would keep reserved. The
    // received count stays.
    std::vector<std::uint8_t>().swap(bytes_);
}

}  // namespace engine
