#pragma once
// Readable, stable names for parameterised tests: the case's own `name` when it has one
// (made a valid test name), else a number of the case's place in the table. Never the
// case's bytes, which differ between two builds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

namespace testing_support {

// Letters and digits as they stand, anything else one underscore: "two bytes" -> "two_bytes".
inline std::string TestNameOf(const std::string& text) {
    std::string out;
    for (unsigned char ch : text) {
        if (std::isalnum(ch))
            out += static_cast<char>(ch);
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// A number as a name: -0.5 -> "minus0_5", 1e+20 -> "1e20".
inline std::string NumberName(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    std::string out;
    for (const char* c = buf; *c; ++c) {
        if (*c == '-')
            out += "minus";
        else if (*c == '.')
            out += '_';
        else if (*c != '+')
            out += *c;
    }
    return out;
}

// Names a case by `describe(param)`, made a valid test name; repeats get their place.
template <class F>
struct NamedBy {
    F describe;
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        static std::set<std::string> used;
        if (info.index == 0)
            used.clear();
        std::string name = TestNameOf(describe(info.param));
        if (name.empty())
            name = "Case" + std::to_string(info.index);
        if (!used.insert(name).second) {
            name += "_" + std::to_string(info.index);
            used.insert(name);
        }
        return name;
    }
};
template <class F>
NamedBy<F> NameBy(F describe) {
    return NamedBy<F>{std::move(describe)};
}

struct ParamName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        // Names are made in table order for one table at a time; a repeat gets its place.
        static std::set<std::string> used;
        if (info.index == 0)
            used.clear();
        std::string name = Base(info);
        if (!used.insert(name).second) {
            name += "_" + std::to_string(info.index);
            used.insert(name);
        }
        return name;
    }

private:
    template <class P>
    static std::string Base(const ::testing::TestParamInfo<P>& info) {
        if constexpr (requires { std::string(info.param.name); }) {
            std::string name = TestNameOf(std::string(info.param.name));
            if (!name.empty())
                return name;
        } else if constexpr (std::is_same_v<P, bool>) {
            return info.param ? "True" : "False";
        } else if constexpr (std::is_integral_v<P>) {
            return (info.param < 0 ? "Minus" : "") +
                   std::to_string(info.param < 0 ? -info.param : info.param);
        } else if constexpr (std::is_convertible_v<P, std::string>) {
            std::string name = TestNameOf(std::string(info.param));
            if (!name.empty())
                return name;
        }
        return "Case" + std::to_string(info.index);
    }
};

}  // namespace testing_support
