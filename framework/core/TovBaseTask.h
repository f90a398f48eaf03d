#pragma once
// A routine run on the persistent task manager: start, pause, stop and a finished
// event. Dropping the task does not end its routine; it only stops the event.
#include <memory>

#include "engine/core/Event.h"
#include "framework/core/TovBaseTaskManager.h"
#include "framework/core/TovBaseTaskRoutine.h"

namespace Tov::Base {

class TovBaseTask {
public:
    explicit TovBaseTask(TovBaseTaskRoutine routine, bool autoStart = true);
    ~TovBaseTask();
    TovBaseTask(const TovBaseTask&) = delete;
    TovBaseTask& operator=(const TovBaseTask&) = delete;

    // Argument: manual (true when the task was stopped with Stop).
    engine::Event<bool> Finished;

    bool Running() const { return task->Running(); }
    bool Paused() const { return task->Paused(); }
    void Start() { task->Start(); }
    void Stop() { task->Stop(); }
    void Pause() { task->Pause(); }
    void Unpause() { task->Unpause(); }

private:
    void TaskFinished(bool manual);
    std::shared_ptr<TovBaseTaskState> task;
};

}  // namespace Tov::Base
