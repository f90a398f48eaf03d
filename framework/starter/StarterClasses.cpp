/*
 * Registers the starter's component classes with the engine under their names, each with
 * engine::Behaviour as its base, and ties the starter's static state to the World reset.
 */
#include "framework/starter/StarterClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "framework/starter/TovStarter.h"
#include "platform/video/VideoPlayer.h"

namespace Tov::Starter2 {

void RegisterFrameworkStarterClasses() {
    engine::ClassRegistry::Register<platform::VideoPlayer, engine::Behaviour>("VideoPlayer");
    engine::ClassRegistry::Register<TovStarterFader, engine::Behaviour>("TovStarterFader");
    engine::ClassRegistry::Register<TovStarterLogo, engine::Behaviour>("TovStarterLogo");
    engine::ClassRegistry::Register<TovStarterVideo, engine::Behaviour>("TovStarterVideo");
    engine::ClassRegistry::Register<TovStarterPlayer, engine::Behaviour>("TovStarterPlayer");
    engine::ClassRegistry::Register<GoogleOBBHandler, engine::Behaviour>("GoogleOBBHandler");
    engine::ClassRegistry::Register<TovStarterBuildPlatformSteps, engine::Behaviour>(
        "TovStarterBuildPlatformSteps");
    engine::ClassRegistry::Register<TovStarter, engine::Behaviour>("TovStarter");
    // The flag lives as long as the process, so a repeated call registers the classes again but
    // adds the reset only once. The reset is needed because the starter's static instance and
    // events would otherwise carry over into a new World.
    static bool resetAdded = false;
    if (!resetAdded) {
        resetAdded = true;
        engine::ResetRegistry::Add([] { TovStarter::ResetClassState(); });
    }
}

}  // namespace Tov::Starter2
