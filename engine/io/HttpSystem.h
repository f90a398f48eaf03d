#pragma once
// Pumps the world's HTTP client once per frame, before Update, so that an owner polling its
// request in Update sees what arrived since the last frame.
#include "engine/core/World.h"
#include "engine/io/HttpClient.h"

namespace engine {

class HttpSystem : public WorldSystem {
public:
    HttpClient& client() { return client_; }
    void PreUpdate() override { client_.Pump(); }

private:
    HttpClient client_;
};

}  // namespace engine
