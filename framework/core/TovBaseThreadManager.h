#pragma once
// Hands actions to worker threads, at most eight at a time (counted atomically), and runs
// actions queued from any thread on the main thread, at once or after a delay.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Tov::Base {

class TovBaseThreadManager : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    struct DelayedQueueItem {
        float time = 0;  // engine time at which the action is due
        Action action;
    };

    static constexpr int maxThreads = 8;

    static TovBaseThreadManager* Current();
    static void Initialize();
    static void RunAsync(Action action);
    static void QueueOnMainThread(Action action) { QueueOnMainThread(std::move(action), 0.0f); }
    static void QueueOnMainThread(Action action, float time);

    // Actions handed to worker threads and not yet finished.
    static int NumThreads() { return numThreads.load(); }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    static engine::Routine Admit(Action action);
    static void StartWorker(Action action);

    static inline engine::Ref<TovBaseThreadManager> _current;
    static inline bool initialized = false;
    static inline std::atomic<int> numThreads{0};

    static void RegisterReset();

    // Class-wide, so that other threads never touch the component itself.
    static inline std::mutex actionsLock_;
    static inline std::vector<Action> _actions;
    static inline std::mutex delayedLock_;
    static inline std::vector<DelayedQueueItem> _delayed;
    // Queued by other threads: `time` is still the delay, made due on the main thread.
    static inline std::vector<DelayedQueueItem> _delayedFromWorkers;
    static inline std::atomic<std::thread::id> mainThreadId_{};
    static bool OnMainThread();

    std::vector<Action> _currentActions;
    std::vector<DelayedQueueItem> _currentDelayed;
};

}  // namespace Tov::Base
