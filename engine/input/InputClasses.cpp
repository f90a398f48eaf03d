/*
 * Defines an empty registration function; calling it changes no state.
 */
#include "engine/input/InputClasses.h"

namespace engine {

void RegisterInputClasses() {}

}  // namespace engine
