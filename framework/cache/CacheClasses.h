/*
 * Declares the call that enters the cache's component class in the class registry.
 */
#pragma once

namespace Tov::Base::Caching {
void RegisterFrameworkCacheClasses();
}
