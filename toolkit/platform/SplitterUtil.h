#pragma once
// Splits one line of comma-separated text whose fields may be double-quoted.
#include <string>
#include <vector>

class SplitterUtil {
public:
    // Empty fields are dropped; a quoted field left open at the end is not returned.
    static std::vector<std::string> split(const std::string& content);
};
