#include "framework/core/TovBaseTaskManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Tov::Base {

engine::Ref<TovBaseTaskManager>& TovBaseTaskManager::instance() {
    static engine::Ref<TovBaseTaskManager> ref;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ResetRegistry::Add([] { TovBaseTaskManager::instance() = nullptr; });
    }
    return ref;
}

TovBaseTaskManager* TovBaseTaskManager::Instance() {
    auto& ref = instance();
    if (!ref) {
        engine::GameObject* go = engine::GameObject::Create("TovBaseTaskManager");
        ref = go->AddComponent<TovBaseTaskManager>();
        engine::DontDestroyOnLoad(go);
    }
    return ref.Get();
}

std::shared_ptr<TovBaseTaskState> TovBaseTaskManager::CreateTask(TovBaseTaskRoutine routine) {
    Instance();
    return std::make_shared<TovBaseTaskState>(std::move(routine));
}

bool TovBaseTaskManager::TovBaseTaskState::Launch() {
    // A second wrapper would advance the same routine twice per frame and raise Finished twice.
    if (launched_)
        return false;
    launched_ = true;
    running = true;
    wrapperActive_ = true;
    TovBaseTaskManager::Instance()->StartCoroutine(CallWrapper(shared_from_this()));
    return true;
}

void TovBaseTaskManager::TovBaseTaskState::Start() {
    Launch();
}

engine::Routine TovBaseTaskManager::TovBaseTaskState::StartAndWait() {
    auto self = shared_from_this();
    self->Launch();
    // Named, not a temporary: GCC 12 mis-destroys temporaries with captures in a co_await.
    engine::Until ended{[self] { return !self->wrapperActive_; }};
    co_await std::move(ended);
}

engine::Routine TovBaseTaskManager::TovBaseTaskState::CallWrapper(std::shared_ptr<TovBaseTaskState> self) {
    // However the wrapper ends (the routine threw, which ends it without Finished, or the
    // host was destroyed), callers waiting in StartAndWait resume.
    struct EndGuard {
        std::shared_ptr<TovBaseTaskState> state;
        ~EndGuard() {
            if (state->wrapperActive_) {
                state->wrapperActive_ = false;
                state->running = false;
            }
        }
    } guard{self};
    // The routine never advances in the frame in which the task was started.
    co_await engine::NextFrame{};
    while (self->running) {
        if (self->paused) {
            co_await engine::NextFrame{};
            continue;
        }
        if (!self->routine_.MoveNext()) {
            self->running = false;
            break;
        }
        TovBaseTaskWait wait = self->routine_.TakeWait();
        if (auto* s = std::get_if<engine::Seconds>(&wait))
            co_await *s;
        else if (auto* r = std::get_if<engine::RealSeconds>(&wait))
            co_await *r;
        else if (auto* u = std::get_if<engine::Until>(&wait))
            co_await std::move(*u);
        else if (auto* nested = std::get_if<engine::Routine>(&wait))
            co_await std::move(*nested);
        else
            co_await engine::NextFrame{};
    }
    self->wrapperActive_ = false;
    self->Finished.Raise(self->stopped);
}

}  // namespace Tov::Base
