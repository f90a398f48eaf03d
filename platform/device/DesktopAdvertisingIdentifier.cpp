#include "platform/device/DesktopAdvertisingIdentifier.h"

#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace platform {

namespace {

// Pending answers live with the world, so a request never outlives the world it was made in.
class AdvertisingIdentifierAnswers : public engine::WorldSystem {
public:
    void Add(AdvertisingIdentifierCallback callback) {
        pending_.push_back({engine::Time::frameCount(), std::move(callback)});
    }

    void PreUpdate() override {
        const int frame = engine::Time::frameCount();
        // Due answers are moved out first: a callback may ask again, which waits a frame.
        std::vector<AdvertisingIdentifierCallback> due;
        std::vector<Pending> later;
        for (auto& p : pending_) {
            if (p.frame < frame)
                due.push_back(std::move(p.callback));
            else
                later.push_back(std::move(p));
        }
        pending_ = std::move(later);
        for (auto& callback : due)
            callback(std::string(), false, std::string());
    }

private:
    struct Pending {
        int frame;
        AdvertisingIdentifierCallback callback;
    };
    std::vector<Pending> pending_;
};

}  // namespace

bool DesktopAdvertisingIdentifier::RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world || !callback)
        return false;
    world->System<AdvertisingIdentifierAnswers>().Add(std::move(callback));
    return true;
}

}  // namespace platform
