#include "framework/core/TovBaseTask.h"

namespace Tov::Base {

TovBaseTask::TovBaseTask(TovBaseTaskRoutine routine, bool autoStart)
    : task(TovBaseTaskManager::CreateTask(std::move(routine))) {
    task->Finished.Add(this, &TovBaseTask::TaskFinished);
    if (autoStart)
        task->Start();
}

TovBaseTask::~TovBaseTask() {
    // The state outlives us while its routine runs; it must not call back into a dead task.
    task->Finished.RemoveAll(this);
}

void TovBaseTask::TaskFinished(bool manual) {
    Finished.Raise(manual);
}

}  // namespace Tov::Base
