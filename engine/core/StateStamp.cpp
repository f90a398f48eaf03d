/*
 * Keeps one counter that starts at 1, so a saved 0 differs.
 */
#include "engine/core/StateStamp.h"

namespace engine::detail {
namespace {
uint64_t g_stateStamp = 1;
}  // namespace

uint64_t StateStamp() {
    return g_stateStamp;
}

void BumpStateStamp() {
    ++g_stateStamp;
}

}  // namespace engine::detail
