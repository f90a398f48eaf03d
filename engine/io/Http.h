#pragma once
// The engine's HTTP client for game code: requests on the current world's client, pumped
// once per frame (HttpSystem). Tests that drive transfers by hand use HttpClient directly.
#include <memory>
#include <string>

#include "engine/io/HttpClient.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/HttpSystem.h"

namespace engine {

class Http {
public:
    // GET of an http or https URL; done in a later frame.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds = 0.0f);
    // A local file by path (or "file://" + path), done in the next frame.
    static std::shared_ptr<HttpRequest> ReadFile(const std::string& path);
    static HttpClient& client();
    // %XX escapes decoded and '+' read as a space; a '%' without two hex digits stays as it is.
    // The result stops at maxLength characters.
    static std::string PercentDecode(const std::string& text, std::size_t maxLength = std::string::npos);
};

}  // namespace engine
