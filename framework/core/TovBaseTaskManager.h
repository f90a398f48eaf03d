#pragma once
// Host of every TovBaseTask's routine: a persistent object, so tasks survive scene
// changes and the death of whoever started them.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/core/TovBaseTaskRoutine.h"

namespace Tov::Base {

class TovBaseTaskManager : public engine::Behaviour {
public:
    class TovBaseTaskState : public std::enable_shared_from_this<TovBaseTaskState> {
    public:
        explicit TovBaseTaskState(TovBaseTaskRoutine routine) : routine_(std::move(routine)) {}

        // Argument: manual (true when stopped with Stop).
        engine::Event<bool> Finished;

        bool Running() const { return running; }
        bool Paused() const { return paused; }
        void Pause() { paused = true; }
        void Unpause() { paused = false; }
        void Start();
        void Stop() {
            stopped = true;
            running = false;
        }
        // For callers that want to wait for the task inside their own routine.
        engine::Routine StartAndWait();

    private:
        static engine::Routine CallWrapper(std::shared_ptr<TovBaseTaskState> self);
        bool Launch();

        TovBaseTaskRoutine routine_;
        bool running = false;
        bool paused = false;
        bool stopped = false;
        bool launched_ = false;       // the wrapper was started (it runs at most once)
        bool wrapperActive_ = false;  // the wrapper has not ended yet
    };

    static std::shared_ptr<TovBaseTaskState> CreateTask(TovBaseTaskRoutine routine);
    static TovBaseTaskManager* Instance();

private:
    static engine::Ref<TovBaseTaskManager>& instance();
};

using TovBaseTaskState = TovBaseTaskManager::TovBaseTaskState;

}  // namespace Tov::Base
