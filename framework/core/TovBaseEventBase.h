#pragma once
// Base of the framework events, for callbacks with no, one or two arguments. Publish
// calls the subscribers synchronously in list order and re-reads the list before every
// call, so one subscribed during the pass is called in the same pass. Each entry is
// called at most once per pass, and removing an entry never makes a later one miss the
// pass. Callbacks whose target is a world object are skipped and dropped once it is freed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Tov::Base::EventAggregator {

// What the aggregator stores, whatever the arguments.
class TovBaseEventObject {
public:
    virtual ~TovBaseEventObject() = default;
    virtual void ClearSubscriptions() = 0;
};

template <class... Args>
class TovBaseEventBase : public TovBaseEventObject {
    static_assert(sizeof...(Args) <= 2, "framework events take at most two arguments");

public:
    // A (target, method) pair, a plain function, or a callable under (target, key).
    // Two actions are equal when target and method (or function, or key) are equal.
    class EventAction {
    public:
        template <class T>
        EventAction(T* target, void (T::*method)(Args...)) : target_(target) {
            static_assert(sizeof(method) <= sizeof(method_));
            std::memcpy(method_, &method, sizeof(method));
            methodType_ = typeid(method);
            SetObject(target);
            call_ = [target, method](Args... a) { (target->*method)(a...); };
        }
        EventAction(void (*fn)(Args...)) : fn_(fn) {
            call_ = [fn](Args... a) { fn(a...); };
        }
        template <class T>
        EventAction(T* target, std::string key, std::function<void(Args...)> fn)
            : target_(target), key_(std::move(key)) {
            SetObject(target);
            call_ = std::move(fn);
        }

        bool operator==(const EventAction& o) const {
            return target_ == o.target_ && objectId_ == o.objectId_ && fn_ == o.fn_ &&
                   methodType_ == o.methodType_ && key_ == o.key_ &&
                   std::memcmp(method_, o.method_, sizeof(method_)) == 0;
        }
        bool TargetAlive() const { return !objectId_ || engine::Object::Lookup(objectId_) != nullptr; }
        const std::function<void(Args...)>& call() const { return call_; }

    private:
        template <class T>
        void SetObject(T* target) {
            if constexpr (std::is_base_of_v<engine::Object, T>)
                if (target)
                    objectId_ = static_cast<const engine::Object*>(target)->id();
        }

        const void* target_ = nullptr;
        engine::ObjectId objectId_;
        unsigned char method_[2 * sizeof(void*)] = {};
        std::type_index methodType_ = typeid(void);
        void (*fn_)(Args...) = nullptr;
        std::string key_;
        std::function<void(Args...)> call_;
    };

    TovBaseEventBase() = default;
    TovBaseEventBase(const TovBaseEventBase&) = delete;
    TovBaseEventBase& operator=(const TovBaseEventBase&) = delete;

    // No or one argument: an action already listed moves to the end (one entry stays).
    // Two arguments: always appended, so a repeated action is called once per entry.
    void Subscribe(EventAction action) {
        uint64_t serial = 0;
        if constexpr (sizeof...(Args) < 2) {
            auto it = Find(action);
            if (it != _subscriptions.end()) {
                // The moved entry keeps its serial: it is not called twice in one pass.
                serial = it->serial;
                _subscriptions.erase(it);
            }
        }
        if (!serial)
            serial = ++nextSerial_;
        _subscriptions.push_back({std::move(action), serial});
    }
    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Subscribe(EventAction(target, method));
    }

    // Removes the first equal entry; nothing when there is none.
    void Unsubscribe(const EventAction& action) {
        auto it = Find(action);
        if (it != _subscriptions.end())
            _subscriptions.erase(it);
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Unsubscribe(EventAction(target, method));
    }

    void Publish(Args... args) {
        if (_subscriptions.empty())
            return;
        std::vector<uint64_t> called;
        for (;;) {
            auto next = std::find_if(_subscriptions.begin(), _subscriptions.end(), [&](const Entry& e) {
                return std::find(called.begin(), called.end(), e.serial) == called.end();
            });
            if (next == _subscriptions.end())
                break;
            called.push_back(next->serial);
            if (!next->action.TargetAlive()) {
                _subscriptions.erase(next);
                continue;
            }
            // A copy: the callback may unsubscribe itself, which frees the listed one.
            std::function<void(Args...)> call = next->action.call();
            call(args...);
        }
    }

    int SubscriptionCount() const { return static_cast<int>(_subscriptions.size()); }
    void ClearSubscriptions() override { _subscriptions.clear(); }

private:
    struct Entry {
        EventAction action;
        uint64_t serial;
    };

    typename std::vector<Entry>::iterator Find(const EventAction& action) {
        return std::find_if(_subscriptions.begin(), _subscriptions.end(),
                            [&](const Entry& e) { return e.action == action; });
    }

    std::vector<Entry> _subscriptions;
    uint64_t nextSerial_ = 0;
};

}  // namespace Tov::Base::EventAggregator
