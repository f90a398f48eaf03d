#pragma once
#include <string>

class TovBaseVersionChecker {
public:
    // Whether the device runs iOS at targetVersion or later; never on this platform.
    static bool IsEqualOrHigheriOSVersionThan(const std::string& targetVersion);
};
