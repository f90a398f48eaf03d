/*
 * Keeps values under lower-cased keys and the keys' first spellings in a separate list, so lookups
 * ignore case while the list preserves the order of first setting.
 */
#include "engine/tween/TweenArgs.h"

#include "engine/core/Strings.h"

#include <cctype>

namespace engine {

TweenArgs::TweenArgs(std::initializer_list<TweenArg> entries) {
    for (const auto& e : entries) Set(e.key, e.value);
}

std::string TweenArgs::Normalize(std::string_view key) {
    return ToLowerAscii(key);
}

TweenArgs& TweenArgs::Set(std::string_view key, Value value) {
    auto [it, added] = values_.insert_or_assign(Normalize(key), std::move(value));
    // Replacing a value leaves the list alone: setting "Time" and then "time" keeps one entry,
    // spelled "Time".
    if (added)
        keys_.emplace_back(key);
    return *this;
}

bool TweenArgs::Remove(std::string_view key) {
    std::string normalized = Normalize(key);
    if (values_.erase(normalized) == 0)
        return false;
    // The list holds raw spellings, so each is normalized before it is compared.
    std::erase_if(keys_, [&](const std::string& k) { return Normalize(k) == normalized; });
    return true;
}

bool TweenArgs::Has(std::string_view key) const {
    return values_.count(Normalize(key)) > 0;
}

const Value* TweenArgs::Find(std::string_view key) const {
    auto it = values_.find(Normalize(key));
    return it == values_.end() ? nullptr : &it->second;
}

const Value& TweenArgs::operator[](std::string_view key) const {
    static const Value kNone;
    const Value* v = Find(key);
    return v ? *v : kNone;
}

}  // namespace engine
