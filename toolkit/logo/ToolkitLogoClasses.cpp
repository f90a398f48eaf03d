/*
 * Registers the two logo components by name, each with engine::Behaviour as its base in the
 * registry.
 */
#include "toolkit/logo/ToolkitLogoClasses.h"

#include "engine/core/ClassRegistry.h"
#include "toolkit/logo/LogoScript.h"
#include "toolkit/logo/TovikLogoScript.h"

void RegisterToolkitLogoClasses() {
    engine::ClassRegistry::Register<TovikLogoScript, engine::Behaviour>("TovikLogoScript");
    engine::ClassRegistry::Register<LogoScript, engine::Behaviour>("LogoScript");
}
