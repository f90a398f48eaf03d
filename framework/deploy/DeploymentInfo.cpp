/*
 * Builds the all-Unknown deployment info and answers platform questions by comparing the marker
 * object's runtime class.
 */
#include "framework/deploy/DeploymentInfo.h"

#include <typeinfo>

namespace Tov::Deploy {

namespace {

template <class Exact, class Marker>
bool IsExactly(const std::shared_ptr<const Marker>& marker) {
    // The null test comes first because typeid on a dereferenced null pointer throws. The markers'
    // virtual destructor makes typeid see the object's real class, not IPlatform.
    return marker && typeid(*marker) == typeid(Exact);
}

}  // namespace

DeploymentInfo DeploymentInfo::Default() {
    DeploymentInfo info;
    info.Platform = std::make_shared<Platforms::Unknown>();
    info.Environment = std::make_shared<BuildEnvironment::Unknown>();
    info.Plan = std::make_shared<Plans::Unknown>();
    return info;
}

bool DeploymentInfo::IsGooglePlatform() const {
    return IsExactly<Platforms::Google>(Platform);
}
bool DeploymentInfo::IsAmazonPlatform() const {
    return IsExactly<Platforms::Amazon>(Platform);
}
bool DeploymentInfo::IsIOSPlatform() const {
    return IsExactly<Platforms::IOS>(Platform);
}

}  // namespace Tov::Deploy
