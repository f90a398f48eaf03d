#pragma once
// A fixed-size pool of named worker threads ("Worker 0", "Worker 1", ...) with a
// first-in first-out task queue: tasks go out in queue order to the idle workers in the
// order in which they became idle. Nothing in the game creates one.
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace Tov::Base {

class TovBaseThreadPool final {
public:
    using Action = std::function<void()>;

    static constexpr const char* DisposingMessage =
        "This ThreadPool instance is in the process of being disposed, can't add anymore";
    static constexpr const char* DisposedMessage = "This ThreadPool instance has already been disposed";

    explicit TovBaseThreadPool(int size);
    // Disposes.
    ~TovBaseThreadPool();
    TovBaseThreadPool(const TovBaseThreadPool&) = delete;
    TovBaseThreadPool& operator=(const TovBaseThreadPool&) = delete;

    // Throws std::runtime_error with one of the messages above on a disposing or disposed pool.
    void QueueTask(Action action);
    // Once: refuses new tasks, drops the queued ones that no worker has taken (with an
    // error line), lets the workers end and joins them; running tasks finish first. A
    // second call does nothing.
    void Dispose();

    // The name of the calling worker thread ("Worker 2"), empty on any other thread.
    static std::string CurrentWorkerName();

private:
    struct Worker {
        int index = 0;
        std::thread thread;
    };
    void Run(Worker* self);
    void JoinWorkers();

    std::list<Worker> _allWorkers;  // owns the threads
    std::list<Worker*> _workers;    // the idle ones, in the order they became idle
    std::list<Action> _tasks;
    bool _disallowAdd = false;
    bool _disposed = false;
    bool _disposeStarted = false;
    std::mutex _lock;  // guards the two lists and the flags
    std::condition_variable _wake;
    std::mutex _joinLock;
};

}  // namespace Tov::Base
