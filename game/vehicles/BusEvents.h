#pragma once
// The bus's dirt record: grows with driving time, shows through "_PercTexB" of the
// outside material and is kept in SaveGame under "busevents".
#include <memory>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Material;
}
class Bus;

class BusEvents : public engine::Behaviour {
public:
    static constexpr const char* kStoreId = "busevents";
    static constexpr const char* kDirtKey = "dirtpercentage";
    static constexpr const char* kDirtProperty = "_PercTexB";

    std::shared_ptr<engine::Material> busOutsideMaterial;
    float timeToGetDirty = 120.0f;
    float dirtPercentage = 0.0f;
    bool disableForTesting = false;
    engine::Ref<Bus> bus;

    static void Save(float _dirtPercentage);
    static void CleanBus() { Save(0.0f); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<BusEvents>&) {}
};
