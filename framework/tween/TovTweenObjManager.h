#pragma once
// The per-object queue: motions requested for one object run strictly one after
// another, in request order; each one's callback runs when it ends normally.
#include <cstdint>
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/tween/TovTweenMotion.h"
#include "framework/tween/TovTweenMotionParams.h"

namespace Tov::Base::Tween {

class TovTweenObjManager : public engine::Behaviour {
public:
    // Appends, then starts it at once when nothing runs (its first step within this call).
    void RunMotion(const TovTweenMotionParams& motionParams);
    // Stops the running motion where it is; its entry stays first in the queue.
    void Stop(bool fireOnFinishedEvent);
    // Stops and drops the running motion, then starts the next.
    void StopCurrent(bool fireOnFinishedEvent);
    void StopAll(bool fireOnFinishedEvent);
    bool IsRunning() const { return isRunning; }
    // Queued entries, the running one included.
    size_t QueuedCount() const { return tweenMotionStack.size(); }

    // Deactivation ends the object's routines: the cut-off motion is stopped (kept first
    // in the queue) and the queue carries on from there when the object is active again.
    void OnEnable() override;
    void OnDisable() override;

    // Called by a motion component that reached its end.
    void OnMotionFinished(const TovTweenMotionParams& params, TovTweenMotion* motionToDestroy);

private:
    struct Entry {
        uint64_t serial = 0;  // tells equal requests apart
        TovTweenMotionParams params;
    };

    void RunQueue();
    void FinishEntry(uint64_t serial, TovTweenMotion* motionToDestroy);
    void Erase(uint64_t serial);
    TovTweenMotion* AddMotionComponent(TovTweenMotionType type);

    std::deque<Entry> tweenMotionStack;
    bool isRunning = false;
    engine::Ref<TovTweenMotion> current_;
    uint64_t runningSerial_ = 0;
    uint64_t nextSerial_ = 1;
};

}  // namespace Tov::Base::Tween
