/*
 * Declares the call that registers the fetch components with the engine.
 */
#pragma once

namespace Tov::Base::WWWSupport {
void RegisterFrameworkFetchClasses();
}
