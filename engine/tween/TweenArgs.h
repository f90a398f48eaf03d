#pragma once
// The keyed arguments of one tween: a table of names to values whose keys compare
// without regard to case ("onComplete" and "oncomplete" are the same key).
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/tween/Ease.h"

namespace engine {

// One entry of a TweenArgs initialiser; also takes the package's enums (stored as ints).
struct TweenArg {
    std::string key;
    Value value;
    TweenArg(std::string k, Value v) : key(std::move(k)), value(std::move(v)) {}
    TweenArg(std::string k, EaseType e) : key(std::move(k)), value(static_cast<int>(e)) {}
    TweenArg(std::string k, LoopType l) : key(std::move(k)), value(static_cast<int>(l)) {}
};

class TweenArgs {
public:
    TweenArgs() = default;
    TweenArgs(std::initializer_list<TweenArg> entries);

    // A later value for the same key (in any case) replaces the earlier one.
    TweenArgs& Set(std::string_view key, Value value);
    TweenArgs& Set(std::string_view key, EaseType e) { return Set(key, Value(static_cast<int>(e))); }
    TweenArgs& Set(std::string_view key, LoopType l) { return Set(key, Value(static_cast<int>(l))); }
    bool Remove(std::string_view key);

    bool Has(std::string_view key) const;
    // nullptr when absent.
    const Value* Find(std::string_view key) const;
    // The value, or none when absent.
    const Value& operator[](std::string_view key) const;

    int size() const { return static_cast<int>(values_.size()); }
    bool empty() const { return values_.empty(); }
    // Lower-case keys in byte order.
    const std::map<std::string, Value>& entries() const { return values_; }
    // The keys as first written, in the order they were first set (callers that build a
    // table key by key, such as the toolkit's TweenParams, are checked against this).
    const std::vector<std::string>& keys() const { return keys_; }

    static std::string Normalize(std::string_view key);

private:
    std::map<std::string, Value> values_;
    std::vector<std::string> keys_;
};

}  // namespace engine
