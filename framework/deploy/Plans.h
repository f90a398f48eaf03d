#pragma once
// Plan markers: the store plan a build was made for.
#include "framework/deploy/DeployMarker.h"

namespace Tov::Deploy::Plans {

class IPlan : public DeployMarker {};

class Amazon : public IPlan {};
class AmazonFreeTime : public IPlan {};
class Google : public IPlan {};
class Huawei : public IPlan {};
class IOS : public IPlan {};
class Carrier : public IPlan {};
class SamsungKids : public IPlan {};
class Unknown : public IPlan {};

}  // namespace Tov::Deploy::Plans
