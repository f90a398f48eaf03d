#pragma once
// A shuffle bag over a source list that refills itself when a draw empties it.
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "toolkit/Mathf2.h"

namespace randomlist_detail {

template <class T>
concept HasToString = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};

// Text of an element for the debug lines: an ADL ToString (enums of the game give
// their member names), else operator<<, else an enum's number.
template <class T>
std::string Describe(const T& v) {
    if constexpr (HasToString<T>) {
        return ToString(v);
    } else if constexpr (Streamable<T>) {
        std::ostringstream os;
        os << v;
        return os.str();
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(v));
    } else {
        return "?";
    }
}

}  // namespace randomlist_detail

template <class T>
class RandomList {
public:
    std::vector<T> list;                           // not yet drawn in this cycle
    std::shared_ptr<const std::vector<T>> source;  // shared with the caller, never changed here
    bool debug = false;
    bool tryPreventRepeat = true;
    T lastReturned{};

    RandomList(std::initializer_list<T> items) : RandomList(std::vector<T>(items)) {}
    explicit RandomList(std::vector<T> items)
        : RandomList(std::make_shared<const std::vector<T>>(std::move(items))) {}
    explicit RandomList(std::shared_ptr<const std::vector<T>> shared) : source(std::move(shared)) {
        if (!source)
            source = std::make_shared<const std::vector<T>>();
        Reset();
    }

    void Reset() { list = *source; }

    T GetAny() {
        if (list.empty()) {
            engine::Debug::LogError(
                "RandomList.GetAny: nothing remains to draw; returning the default value");
            return T{};
        }
        // The redraw below would never end when every remaining element equals the last
        // one returned (duplicates in the source, or AddToRemaining): allow the repeat then.
        bool avoidLast = tryPreventRepeat && list.size() > 1 && HasOtherThanLast();
        size_t index = 0;
        do {
            index = static_cast<size_t>(Mathf2::BetterRandomInt(0, static_cast<int>(list.size()) - 1));
        } while (avoidLast && list[index] == lastReturned);
        T candidate = list[index];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        if (debug)
            engine::Debug::Log("randomlist ret " + randomlist_detail::Describe(candidate));
        if (list.empty()) {
            if (debug)
                engine::Debug::Log("randomlist reset");
            Reset();
        }
        lastReturned = candidate;
        return candidate;
    }

    std::vector<T> GetSource() const { return *source; }
    std::vector<T> GetRemaining() const { return list; }

    void RemoveFromRemaining(const T& option) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == option) {
                list.erase(it);
                return;
            }
        }
    }
    void AddToRemaining(const T& option) { list.push_back(option); }

private:
    bool HasOtherThanLast() const {
        for (const T& v : list)
            if (!(v == lastReturned))
                return true;
        return false;
    }
};
