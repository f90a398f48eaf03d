/*
 * Declares the call that makes the starter's components known to the engine.
 */
#pragma once

namespace Tov::Starter2 {
void RegisterFrameworkStarterClasses();
}
