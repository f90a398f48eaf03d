#include "framework/core/TovBaseThreadPool.h"

#include <pthread.h>

#include <exception>

#include "engine/core/Log.h"

namespace Tov::Base {

namespace {
thread_local std::string t_workerName;
}

TovBaseThreadPool::TovBaseThreadPool(int size) {
    std::lock_guard lock(_lock);
    for (int i = 0; i < size; ++i) {
        Worker& w = _allWorkers.emplace_back();
        w.index = i;
        _workers.push_back(&w);
        w.thread = std::thread([this, &w] { Run(&w); });
        // The system's name too, so that debuggers and ps show it (15 characters at most).
        pthread_setname_np(w.thread.native_handle(), ("Worker " + std::to_string(i)).substr(0, 15).c_str());
    }
}

TovBaseThreadPool::~TovBaseThreadPool() {
    Dispose();
}

std::string TovBaseThreadPool::CurrentWorkerName() {
    return t_workerName;
}

void TovBaseThreadPool::QueueTask(Action action) {
    {
        std::lock_guard lock(_lock);
        if (_disallowAdd)
            throw std::runtime_error(DisposingMessage);
        if (_disposed)
            throw std::runtime_error(DisposedMessage);
        _tasks.push_back(std::move(action));
    }
    _wake.notify_all();
}

void TovBaseThreadPool::Run(Worker* self) {
    t_workerName = "Worker " + std::to_string(self->index);
    std::unique_lock lock(_lock);
    while (true) {
        if (_disposed)
            return;
        if (!_workers.empty() && _workers.front() == self && !_tasks.empty()) {
            Action task = std::move(_tasks.front());
            _tasks.pop_front();
            _workers.pop_front();
            _wake.notify_all();
            lock.unlock();
            try {
                if (task)
                    task();
            } catch (const std::exception& e) {
                // A failing task must not take its worker with it.
                engine::Debug::LogError(t_workerName + ": a task failed: " + e.what());
            } catch (...) {
                engine::Debug::LogError(t_workerName + ": a task failed");
            }
            task = nullptr;  // what the task held goes before the worker is idle again
            lock.lock();
            _workers.push_back(self);
            _wake.notify_all();
            continue;
        }
        _wake.wait(lock);
    }
}

void TovBaseThreadPool::Dispose() {
    std::list<Action> dropped;
    bool again = false;
    {
        std::lock_guard lock(_lock);
        again = _disposeStarted;
    }
    if (again) {
        JoinWorkers();
        return;
    }
    {
        std::lock_guard lock(_lock);
        _disallowAdd = true;
        // Waiting for the queue to drain could wait for ever (no idle worker ever comes
        // when the disposer runs on the last one): tasks not yet taken are dropped.
        dropped.swap(_tasks);
        _disposeStarted = true;
        _disposed = true;
    }
    _wake.notify_all();
    if (!dropped.empty())
        engine::Debug::LogError(std::string(DisposingMessage) + ": " + std::to_string(dropped.size()) +
                                " queued task(s) dropped");
    dropped.clear();
    JoinWorkers();
    // From now on a new task hears that the pool is gone, not that it is going.
    std::lock_guard lock(_lock);
    _disallowAdd = false;
}

void TovBaseThreadPool::JoinWorkers() {
    // Every worker ends: idle ones at once, busy ones once their task returns. A task
    // that disposes its own pool cannot wait for its own thread; the destructor joins it.
    std::lock_guard joining(_joinLock);
    const std::thread::id self = std::this_thread::get_id();
    for (Worker& w : _allWorkers)
        if (w.thread.joinable() && w.thread.get_id() != self)
            w.thread.join();
}

}  // namespace Tov::Base
