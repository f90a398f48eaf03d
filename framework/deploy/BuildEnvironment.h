#pragma once
// Build environment markers: where a build was made.
#include "framework/deploy/DeployMarker.h"

namespace Tov::Deploy::BuildEnvironment {

class IBuildEnvironment : public DeployMarker {};

class BatchMode : public IBuildEnvironment {};
class Cloud : public IBuildEnvironment {};
class Editor : public IBuildEnvironment {};
class Unknown : public IBuildEnvironment {};

}  // namespace Tov::Deploy::BuildEnvironment
