#include "framework/tween/TovTweenObjManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "framework/core/TovLogger.h"
#include "framework/tween/TovTweenMoveMotion.h"
#include "framework/tween/TovTweenRotateMotion.h"
#include "framework/tween/TovTweenScaleMotion.h"
#include "framework/tween/TovTweenShakeMotion.h"

namespace Tov::Base::Tween {

namespace {
constexpr std::string_view kTag = "TovTweenObjManager";
}

void TovTweenObjManager::RunMotion(const TovTweenMotionParams& motionParams) {
    tweenMotionStack.push_back({nextSerial_++, motionParams});
    RunQueue();
}

void TovTweenObjManager::OnEnable() {
    RunQueue();
}

void TovTweenObjManager::OnDisable() {
    Stop(false);
}

void TovTweenObjManager::RunQueue() {
    // Routines cannot run on an inactive object; OnEnable picks the queue up again.
    if (!isActiveAndEnabled())
        return;
    while (!tweenMotionStack.empty() && !isRunning) {
        Entry entry = tweenMotionStack.front();
        TovTweenMotion* motion = AddMotionComponent(entry.params.motionType);
        if (!motion) {
            // Would block the queue for good: drop it and go on with the next.
            TovLogger::LogError(kTag, "Unknown motion type " +
                                          std::to_string(static_cast<int>(entry.params.motionType)) + " on " +
                                          gameObject()->name() + ", skipped");
            tweenMotionStack.pop_front();
            continue;
        }
        current_ = motion;
        runningSerial_ = entry.serial;
        isRunning = true;
        engine::Ref<TovTweenObjManager> self(this);
        uint64_t serial = entry.serial;
        motion->Run(entry.params, [self, serial](const TovTweenMotionParams&, TovTweenMotion* finished) {
            if (TovTweenObjManager* manager = self.Get())
                manager->FinishEntry(serial, finished);
        });
    }
}

TovTweenMotion* TovTweenObjManager::AddMotionComponent(TovTweenMotionType type) {
    switch (type) {
        case TovTweenMotionType::MOVE:
            return gameObject()->AddComponent<TovTweenMoveMotion>();
        case TovTweenMotionType::SCALE:
            return gameObject()->AddComponent<TovTweenScaleMotion>();
        case TovTweenMotionType::ROTATE:
            return gameObject()->AddComponent<TovTweenRotateMotion>();
        case TovTweenMotionType::SHAKE:
            return gameObject()->AddComponent<TovTweenShakeMotion>();
        default:
            return nullptr;
    }
}

void TovTweenObjManager::OnMotionFinished(const TovTweenMotionParams& params,
                                          TovTweenMotion* motionToDestroy) {
    if (motionToDestroy && motionToDestroy == current_.Get()) {
        FinishEntry(runningSerial_, motionToDestroy);
        return;
    }
    // Not the running motion: take the first equal request, leaving the running one alone.
    for (const Entry& e : tweenMotionStack) {
        if (e.params == params && !(isRunning && e.serial == runningSerial_)) {
            FinishEntry(e.serial, motionToDestroy);
            return;
        }
    }
    if (motionToDestroy)
        engine::Destroy(motionToDestroy);
}

void TovTweenObjManager::FinishEntry(uint64_t serial, TovTweenMotion* motionToDestroy) {
    if (isRunning && serial == runningSerial_) {
        isRunning = false;
        current_ = nullptr;
    }
    TovTweenCallback callback;
    for (auto it = tweenMotionStack.begin(); it != tweenMotionStack.end(); ++it) {
        if (it->serial == serial) {
            callback = std::move(it->params.onMotionFinished);
            tweenMotionStack.erase(it);
            break;
        }
    }
    // Deferred to the end of the frame; done before the callback, which may free it.
    if (motionToDestroy)
        engine::Destroy(motionToDestroy);
    engine::Ref<TovTweenObjManager> self(this);
    // Before the next motion starts, so the callback may queue more or stop the queue.
    if (callback)
        callback();
    if (!self.Get())
        return;  // the callback destroyed the object at once
    RunQueue();
}

void TovTweenObjManager::Stop(bool fireOnFinishedEvent) {
    if (tweenMotionStack.empty())
        return;
    TovTweenMotion* motion = current_.Get();
    current_ = nullptr;
    if (motion) {
        motion->Stop();
        engine::Destroy(motion);  // deferred, so safe before the callback
    }
    // Only a motion that was running fires, and only once: a nested stop from the
    // callback finds nothing running. Requests made meanwhile only queue.
    if (fireOnFinishedEvent && motion && isRunning) {
        TovTweenCallback callback = tweenMotionStack.front().params.onMotionFinished;
        engine::Ref<TovTweenObjManager> self(this);
        if (callback)
            callback();
        if (!self.Get())
            return;
        if (current_)
            return;  // the callback stopped again and the queue started the next motion
    }
    isRunning = false;
}

void TovTweenObjManager::StopCurrent(bool fireOnFinishedEvent) {
    if (tweenMotionStack.empty())
        return;
    uint64_t serial = tweenMotionStack.front().serial;
    engine::Ref<TovTweenObjManager> self(this);
    Stop(fireOnFinishedEvent);
    if (!self.Get())
        return;
    Erase(serial);
    RunQueue();
}

void TovTweenObjManager::StopAll(bool fireOnFinishedEvent) {
    engine::Ref<TovTweenObjManager> self(this);
    Stop(fireOnFinishedEvent);
    if (!self.Get())
        return;
    tweenMotionStack.clear();
}

void TovTweenObjManager::Erase(uint64_t serial) {
    for (auto it = tweenMotionStack.begin(); it != tweenMotionStack.end(); ++it) {
        if (it->serial == serial) {
            tweenMotionStack.erase(it);
            return;
        }
    }
}

}  // namespace Tov::Base::Tween
