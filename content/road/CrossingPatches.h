#pragma once
// The road patches with crossings: a car crossing with traffic lights, a railway crossing
// with gates and a train, a canal with a drawbridge and a boat, and a zebra crossing
// where animals walk across. Each lays its road
// straight through from the south entry to the north one (the car crossing has four arms).
#include <string>
#include <vector>

class Patch;

namespace content {

namespace roadkit {
struct Materials;
}

std::vector<Patch*> CreateCrossingPatches(const roadkit::Materials& m);

// Test runs name patches for the road's next draws in this variable (comma separated,
// front first); not set in normal play.
inline constexpr const char* kTestPatchDrawsVariable = "BUSGAME_TEST_PATCH_DRAWS";
void ApplyTestPatchDraws();

}  // namespace content
