#pragma once
// Base of the deployment marker objects: instances of empty classes whose class
// says which platform, plan or build environment a build was made for.
#include <string>

namespace Tov::Deploy {

class DeployMarker {
public:
    virtual ~DeployMarker() = default;
    // The full class name, e.g. "Tov.Deploy.Platforms.Google".
    std::string ToString() const;
};

}  // namespace Tov::Deploy
