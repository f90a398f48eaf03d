#pragma once
#include "engine/core/Component.h"

namespace engine {

// On a camera: lens flares are drawn through it while enabled (a flag; nothing draws flares).
class FlareLayer : public Behaviour {};

}  // namespace engine
