#include "engine/io/Http.h"

namespace engine {

HttpClient& Http::client() {
    return World::Current().System<HttpSystem>().client();
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, float timeoutSeconds) {
    return client().Get(url, timeoutSeconds);
}

std::shared_ptr<HttpRequest> Http::ReadFile(const std::string& path) {
    return client().ReadFile(path);
}

}  // namespace engine
