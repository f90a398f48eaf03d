/*
 * Registers the cacher under its name as a Behaviour, so the class registry can look it up.
 */
#include "framework/cache/CacheClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/cache/TovBaseCacher.h"

namespace Tov::Base::Caching {

void RegisterFrameworkCacheClasses() {
    engine::ClassRegistry::Register<TovBaseCacher, engine::Behaviour>("TovBaseCacher");
}

}  // namespace Tov::Base::Caching
