#pragma once
// The registry's JSON mapper: an object of cache keys, each an object of file names to
// their last-use times, in registry order.
#include <string>

#include "framework/cache/TovBaseCacherTypes.h"

namespace Tov::Base::Caching::Services {

class TovBaseCacherRegistrySerializer {
public:
    // False (out untouched) for text that is not such an object or holds a bad time.
    bool FromJson(const std::string& text, RegistryCollection& out) const;
    // Names the JSON writer cannot hold (text that is not UTF-8) are left out.
    bool ToJson(const RegistryCollection& registry, std::string& text) const;
};

}  // namespace Tov::Base::Caching::Services
