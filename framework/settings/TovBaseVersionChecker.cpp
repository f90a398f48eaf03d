/*
 * Answers false for every version and ignores the one passed in.
 */
#include "framework/settings/TovBaseVersionChecker.h"

bool TovBaseVersionChecker::IsEqualOrHigheriOSVersionThan(const std::string& /*targetVersion*/) {
    return false;
}
