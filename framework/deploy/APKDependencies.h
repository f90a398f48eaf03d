#pragma once
// Keeps the settings resource referenced from a scene, so that packaging keeps it.
#include <string>

#include "engine/core/Component.h"

namespace Tov::Deploy::Runtime {

class APKDependencies : public engine::Component {
public:
    std::string runtimeSettingsFile;  // resource name, set in the scene
};

}  // namespace Tov::Deploy::Runtime
