#pragma once
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class StopSituation;

namespace content {

// Stands in for the owner of the plain stop bay: a stop situation's owner decides when
// the bus may go on, and without one the bus would stand in the bay for good.
class StopBayOwner : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<StopBayOwner>& b);

    engine::Ref<StopSituation> situation;
    float releaseDelay = 2.0f;

    void OnEnable() override;
    void OnDisable() override;
    void ReleaseBus();

private:
    void OnBusStopped(StopSituation* s);
    engine::Ref<StopSituation> subscribed_;
};

}  // namespace content
