#pragma once
// Platform markers: the store platform a build was made for.
#include "framework/deploy/DeployMarker.h"

namespace Tov::Deploy::Platforms {

class IPlatform : public DeployMarker {};

class Amazon : public IPlatform {};
class Google : public IPlatform {};
class Huawei : public IPlatform {};
class IOS : public IPlatform {};
class Carrier : public IPlatform {};
class SamsungKids : public IPlatform {};
class Unknown : public IPlatform {};

}  // namespace Tov::Deploy::Platforms
