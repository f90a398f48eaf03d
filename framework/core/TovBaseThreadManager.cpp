#include "framework/core/TovBaseThreadManager.h"

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Tov::Base {

void TovBaseThreadManager::RegisterReset() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // numThreads is left alone: workers of the old world may still be running and lower it
    // themselves.
    engine::ResetRegistry::Add([] {
        _current = nullptr;
        initialized = false;
        {
            std::lock_guard lock(actionsLock_);
            _actions.clear();
        }
        std::lock_guard lock(delayedLock_);
        _delayed.clear();
        _delayedFromWorkers.clear();
    });
}

void TovBaseThreadManager::Initialize() {
    RegisterReset();
    if (initialized || !engine::World::CurrentOrNull())
        return;
    initialized = true;
    mainThreadId_ = std::this_thread::get_id();
    engine::GameObject* go = engine::GameObject::Create("TovBaseThreadManager");
    _current = go->AddComponent<TovBaseThreadManager>();
    engine::DontDestroyOnLoad(go);
}

TovBaseThreadManager* TovBaseThreadManager::Current() {
    Initialize();
    return _current.Get();
}

void TovBaseThreadManager::Awake() {
    RegisterReset();
    mainThreadId_ = std::this_thread::get_id();
    _current = this;
    initialized = true;
}

void TovBaseThreadManager::OnDisable() {
    if (_current == this)
        _current = nullptr;
}

void TovBaseThreadManager::RunAsync(Action action) {
    Initialize();
    TovBaseThreadManager* manager = _current.Get();
    if (!manager) {
        // Only after the manager was disabled at the end of the run: do the work now rather
        // than leaking what the caller handed over.
        if (action) {
            try {
                action();
            } catch (...) {
            }
        }
        return;
    }
    manager->StartCoroutine(Admit(std::move(action)));
}

engine::Routine TovBaseThreadManager::Admit(Action action) {
    // Test and increment happen on the main thread only; workers only decrement.
    while (numThreads.load() >= maxThreads) co_await engine::NextFrame{};
    numThreads.fetch_add(1);
    StartWorker(std::move(action));
}

void TovBaseThreadManager::StartWorker(Action action) {
    std::thread([held = std::move(action)]() mutable {
        {
            Action action = std::move(held);
            try {
                if (action)
                    action();
            } catch (...) {
                // Dropped on purpose: the slot must be released whatever the action did.
            }
        }  // what the action held is released before the slot is
        numThreads.fetch_sub(1);
    }).detach();
}

bool TovBaseThreadManager::OnMainThread() {
    const std::thread::id main = mainThreadId_.load();
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void TovBaseThreadManager::QueueOnMainThread(Action action, float time) {
    if (time == 0.0f) {
        std::lock_guard lock(actionsLock_);
        _actions.push_back(std::move(action));
        return;
    }
    std::lock_guard lock(delayedLock_);
    if (OnMainThread()) {
        _delayed.push_back({engine::Time::time() + time, std::move(action)});
    } else {
        // The frame clock belongs to the main thread: a worker's delay is turned into a due
        // time there, at the next pass.
        _delayedFromWorkers.push_back({time, std::move(action)});
    }
}

void TovBaseThreadManager::Update() {
    {
        std::lock_guard lock(actionsLock_);
        _currentActions.clear();
        _currentActions.swap(_actions);
    }
    for (auto& a : _currentActions)
        if (a)
            a();
    {
        std::lock_guard lock(delayedLock_);
        _currentDelayed.clear();
        float now = engine::Time::time();
        for (DelayedQueueItem& item : _delayedFromWorkers)
            _delayed.push_back({now + item.time, std::move(item.action)});
        _delayedFromWorkers.clear();
        for (auto it = _delayed.begin(); it != _delayed.end();) {
            if (it->time <= now) {
                _currentDelayed.push_back(std::move(*it));
                it = _delayed.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& d : _currentDelayed)
        if (d.action)
            d.action();
}

}  // namespace Tov::Base
