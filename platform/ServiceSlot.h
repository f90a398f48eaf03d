#pragma once
// Holds the current implementation of one platform service: the desktop one until a
// test or the app installs another, and the desktop one again in every new world.
#include <memory>
#include <utility>

#include "engine/core/World.h"

namespace platform {

template <class Interface, class Default>
class ServiceSlot {
public:
    Interface& Get() {
        EnsureReset();
        if (!service_) service_ = std::make_unique<Default>();
        return *service_;
    }
    void Set(std::unique_ptr<Interface> service) {
        EnsureReset();
        service_ = std::move(service);
    }

private:
    void EnsureReset() {
        if (registered_) return;
        registered_ = true;
        engine::ResetRegistry::Add([this] { service_.reset(); });
    }
    std::unique_ptr<Interface> service_;
    bool registered_ = false;
};

}  // namespace platform
