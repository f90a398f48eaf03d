/*
 * Declares the call that registers the deployment settings class.
 */
#pragma once

namespace Tov::Deploy {
void RegisterFrameworkDeployClasses();
}
