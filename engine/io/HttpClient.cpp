/*
 * Runs GET transfers on one libcurl multi handle and local file reads through one list of
 * transfers. Get and ReadFile only queue an entry, and a failure found at once is stored as its
 * early error. Pump then releases aborted or abandoned entries, lets libcurl move data, turns
 * ended transfers into results, completes file reads and early errors, and finally erases what is
 * finished. During the libcurl step the callbacks in Transfer feed body, headers and progress into
 * the shared HttpRequest, which outlives the entry for as long as its owner keeps it.
 */
#include "engine/io/HttpClient.h"

#include "engine/core/Strings.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/math/Math.h"

namespace engine {

namespace {

// curl_global_init belongs once per process, before other libcurl use. The once flag keeps that
// true with several clients, even when they are constructed at the same time.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Fallback for responses whose status line carries no reason. An unlisted code gives an empty
// string, so the error text is then the bare number.
const char* ReasonPhrase(long code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

// The scheme of an absolute URL, lower-cased; empty when the text is not a URL.
std::string SchemeOf(const std::string& url) {
    std::string scheme;
    CURLU* u = curl_url();
    if (!u)
        return scheme;
    // The flag lets schemes unknown to libcurl parse too, so Get can name the refused scheme
    // instead of calling the URL malformed. Text without a scheme, such as "example.com/a", fails
    // here and leaves the result empty.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
            scheme = part;
            curl_free(part);
        }
    }
    curl_url_cleanup(u);
    return ToLowerAscii(scheme);
}

}  // namespace

// State of one queued request. libcurl keeps raw pointers to this object and to its error buffer,
// so it lives on the heap behind a unique_ptr and stays put when the list grows. It must outlive
// its easy handle.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    bool inMulti = false;
    bool isFile = false;
    std::string filePath;
    std::string earlyError;  // fails at the next pump without a transfer
    std::string statusLine;  // of the last response, for the reason phrase
    std::string location;    // its Location header, for refused redirects
    std::uint64_t maxBody = 0;
    std::uint64_t received = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // The first test keeps the unsigned subtraction from wrapping. With a cap of 100 and 90
        // received, a block of 20 is refused because 90 > 80. This also catches bodies that
        // declared no length.
        if (bytes > t->maxBody || t->received > t->maxBody - bytes) {
            t->tooLarge = true;
            return 0;
        }
        t->received += bytes;
        // Returning less than given makes libcurl end the transfer (an abort).
        return t->request->Append(data, bytes) ? bytes : 0;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        if (bytes >= 9 && strncasecmp(data, "location:", 9) == 0) {
            size_t begin = 9, end = bytes;
            while (begin < end && (data[begin] == ' ' || data[begin] == '\t')) ++begin;
            while (end > begin && (data[end - 1] == '\r' || data[end - 1] == '\n' || data[end - 1] == ' ')) --end;
            t->location.assign(data + begin, end - begin);
        }
        // Each response in a redirect chain brings its own status line, and overwriting leaves
        // that of the last one for StatusError.
        if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
            t->statusLine.assign(data, bytes);
            while (!t->statusLine.empty() && (t->statusLine.back() == '\r' || t->statusLine.back() == '\n'))
                t->statusLine.pop_back();
        }
        return bytes;
    }

    static int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        // A non-zero return makes libcurl end the transfer, so an Abort() from another thread
        // takes effect even while no body data arrives.
        if (t->request->abortRequested())
            return 1;
        t->request->SetProgress(dlnow > 0 ? static_cast<std::uint64_t>(dlnow) : 0,
                                dltotal > 0 ? static_cast<std::uint64_t>(dltotal) : 0);
        return 0;
    }

    // "404 Not Found"; the reason from the status line, else the standard one.
    std::string StatusError(long code) const {
        std::string reason;
        // The reason follows the second space: in "HTTP/1.1 404 Not Found" the spaces are at 8 and
        // 12, so it starts at 13. HTTP/2 sends no reason, which leaves it empty and falls back to
        // the table.
        size_t first = statusLine.find(' ');
        if (first != std::string::npos) {
            size_t second = statusLine.find(' ', first + 1);
            if (second != std::string::npos)
                reason = statusLine.substr(second + 1);
        }
        if (reason.empty())
            reason = ReasonPhrase(code);
        std::string text = std::to_string(code);
        if (!reason.empty())
            text += " " + reason;
        return text;
    }
};

HttpClient::Limits HttpClient::DefaultLimits() {
    Limits limits;
    if (const char* env = std::getenv("BUSGAME_HTTP_MAX_BODY_BYTES")) {
        char* end = nullptr;
        // strtoull reports overflow only through errno and does not reset it, so an old value
        // would look like a failure.
        errno = 0;
        unsigned long long v = std::strtoull(env, &end, 10);
        // The whole text must be a number: "10MB" stops at the "M" and is refused. A refused value
        // is logged and the built-in cap stays.
        if (errno == 0 && end != env && *end == '\0' && v > 0 && env[0] != '-')
            limits.maxBodyBytes = v;
        else
            Debug::LogError(std::string("BUSGAME_HTTP_MAX_BODY_BYTES is not a positive byte count: ") + env);
    }
    return limits;
}

HttpClient::HttpClient() : HttpClient(DefaultLimits()) {}

HttpClient::HttpClient(Limits limits) : limits_(limits) {
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Owners may still be polling these requests, so each is ended first. The easy handles must
    // leave the multi handle before it is cleaned up below.
    for (auto& t : transfers_) {
        t->request->Finish("Request aborted", 0);
        Release(*t);
    }
    transfers_.clear();
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Detaches the easy handle from the multi handle before freeing it, the order libcurl requires.
// The cleared pointer makes a repeated call do nothing and lets Pump erase the entry.
void HttpClient::Release(Transfer& t) {
    if (t.easy) {
        if (t.inMulti)
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        t.inMulti = false;
    }
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, float timeoutSeconds) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(url));
    auto t = std::make_unique<Transfer>();
    t->request = request;

    // Failures found here are only noted in earlyError, and the request is returned unfinished, so
    // callers see them the same way as network failures, after a pump.
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) {
        t->earlyError = "Malformed URL";
    } else if (scheme != "http" && scheme != "https") {
        t->earlyError = "URL scheme not allowed: " + scheme;
    } else if (!multi_ || !(t->easy = curl_easy_init())) {
        t->earlyError = "HTTP client unavailable";
    } else {
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        // libcurl enforces the scheme limits itself, for the first URL and for each redirect,
        // which the check above cannot see.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        // libcurl reads -1 as unlimited redirects, so a negative limit becomes 0, meaning none.
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(limits_.maxRedirects, 0)));
        // Loopback never goes through a proxy from the environment; other hosts may.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        // Stops libcurl from using signals for time-outs, which would disturb a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        // libcurl has progress calls off by default. Without this line OnProgress would not run,
        // and neither progress nor aborts would get through it.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        t->maxBody = limits_.maxBodyBytes;
        // A declared length above the cap fails before any of the body arrives.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(std::min<std::uint64_t>(limits_.maxBodyBytes, INT64_MAX)));
        float timeout = timeoutSeconds > 0.0f ? timeoutSeconds : limits_.defaultTimeoutSeconds;
        if (timeout > 0.0f) {
            // At least 1 ms, because libcurl takes 0 as no time-out: 0.0004 s is 0.4 ms and could
            // otherwise become 0. Very large values saturate instead of overflowing.
            int ms = Mathf::SaturatingToInt(static_cast<double>(timeout) * 1000.0);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(ms, 1)));
        }
        if (limits_.connectTimeoutSeconds > 0.0f) {
            int ms = Mathf::SaturatingToInt(static_cast<double>(limits_.connectTimeoutSeconds) * 1000.0);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(ms, 1)));
        }
        if (limits_.lowSpeedBytesPerSecond > 0 && limits_.lowSpeedSeconds > 0) {
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
        }
        // Adding the handle only queues it. Data moves when Pump calls curl_multi_perform.
        if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) == CURLM_OK)
            t->inMulti = true;
        else
            t->earlyError = "HTTP client unavailable";
    }
    transfers_.push_back(std::move(t));
    return request;
}

std::shared_ptr<HttpRequest> HttpClient::ReadFile(const std::string& path) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(path));
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->isFile = true;
    const std::string prefix = "file://";
    t->filePath = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    // C file functions end a path at the first zero byte, so a path containing one could open a
    // different file than the text names.
    if (t->filePath.empty() || t->filePath.find('\0') != std::string::npos)
        t->earlyError = "Invalid file path";
    transfers_.push_back(std::move(t));
    return request;
}

void HttpClient::Pump() {
    CURLM* multi = static_cast<CURLM*>(multi_);

    // Releases first: an aborted transfer must not deliver more data.
    for (auto& t : transfers_) {
        bool abandoned = t->request.use_count() == 1;  // nobody else holds the request
        if (t->request->abortRequested() || abandoned) {
            t->request->Finish("Request aborted", 0);
            Release(*t);
        }
    }

    bool anyInMulti = false;
    for (auto& t : transfers_) anyInMulti = anyInMulti || t->inMulti;
    if (anyInMulti && multi) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        // Ended transfers are reported as messages, possibly several per pump, so the queue is
        // read until empty.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                   [&](const auto& t) { return t->easy == msg->easy_handle; });
            if (it == transfers_.end())
                continue;
            Transfer& t = **it;
            long code = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
            // Copied now, because the message is no longer valid once Release removes the handle
            // from the multi handle.
            CURLcode result = msg->data.result;
            std::string error;
            if (result != CURLE_OK) {
                // The buffer holds the more detailed text when libcurl wrote one; otherwise the
                // general text for the code is used.
                error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
                if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                    error = "Response body too large (limit " + std::to_string(t.maxBody) + " bytes)";
                    // A cut-off body is of no use, so its memory is freed at once.
                    t.request->DropBody();
                } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
                    // Our own check passed the first URL, so this is a redirect elsewhere.
                    std::string scheme = SchemeOf(t.location);
                    error = "Redirect to a URL scheme not allowed: " + (scheme.empty() ? std::string("?") : scheme);
                }
            } else if (code >= 400) {
                error = t.StatusError(code);
            }
            t.request->Finish(std::move(error), code);
            Release(t);
        }
    }

    // Handles what needs no libcurl result: early errors and file reads. A file is read whole,
    // inside this call.
    for (auto& t : transfers_) {
        if (t->request->isDone())
            continue;
        if (!t->earlyError.empty()) {
            t->request->Finish(t->earlyError, 0);
        } else if (t->isFile) {
            std::string data;
            std::string readError;
            if (!FileIO::ReadAll(t->filePath, data, &readError)) {
                t->request->Finish("Cannot read file " + t->filePath + ": " + readError, 0);
                continue;
            }
            // If another thread aborts during the read, Append refuses the data and Finish keeps
            // the abort error.
            t->request->Append(data.data(), data.size());
            t->request->Finish("", 0);
        }
    }

    // Both conditions are needed: a request aborted after the release pass is already done but
    // still has its easy handle. It stays listed until the next pump releases it.
    transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                    [](const auto& t) { return t->easy == nullptr && t->request->isDone(); }),
                     transfers_.end());
}

}  // namespace engine
