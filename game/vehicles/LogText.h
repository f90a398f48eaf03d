#pragma once
// Numbers in the vehicles' log lines: the shortest text that reads back as the same float.
#include <charconv>
#include <string>

namespace vehicles {

inline std::string FloatText(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, res.ptr);
}

}  // namespace vehicles
