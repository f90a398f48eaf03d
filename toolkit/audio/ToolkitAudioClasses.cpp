/*
 * Registers the three audio components by name and, on the first call only, one reset for the
 * class-wide state of the volume controls and the music manager.
 */
#include "toolkit/audio/ToolkitAudioClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "toolkit/audio/AudioPool.h"
#include "toolkit/audio/AudioRandomPitch.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/audio/MusicManager.h"

void RegisterToolkitAudioClasses() {
    engine::ClassRegistry::Register<AudioVolumeControl, engine::Behaviour>("AudioVolumeControl");
    engine::ClassRegistry::Register<AudioPool, engine::Behaviour>("AudioPool");
    engine::ClassRegistry::Register<AudioRandomPitch, engine::Behaviour>("AudioRandomPitch");
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        engine::ResetRegistry::Add([] {
            AudioVolumeControl::ResetClassState();
            // MusicManager is not registered above, but its static player list, supplier and
            // ceiling need resetting as well.
            MusicManager::ResetClassState();
        });
    }
}
