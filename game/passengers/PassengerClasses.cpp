/*
 * Makes the passenger and seating classes known to the registry by name, each with Behaviour as
 * its base, and adds one reset that clears the class-wide state of four of them.
 */
#include "game/passengers/PassengerClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalAudio.h"
#include "game/passengers/DrivingGameAnimalAudioSet.h"
#include "game/passengers/DrivingGameAnimalGraphic.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/SeatingGameDrag.h"

void RegisterPassengerClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    ClassRegistry::Register<DrivingGameAnimal, Behaviour>("DrivingGameAnimal");
    ClassRegistry::Register<DrivingGameAnimalGraphic, Behaviour>("DrivingGameAnimalGraphic");
    ClassRegistry::Register<DrivingGameAnimalAudio, Behaviour>("DrivingGameAnimalAudio");
    ClassRegistry::Register<DrivingGameAnimalAudioSet, Behaviour>("DrivingGameAnimalAudioSet");
    ClassRegistry::Register<DrivingGameAnimalPool, Behaviour>("DrivingGameAnimalPool");
    ClassRegistry::Register<Minigame1Seating, Behaviour>("Minigame1Seating");
    ClassRegistry::Register<SeatingGameDrag, Behaviour>("SeatingGameDrag");
    // Shared by all calls, so a second call registers the classes again but does not add the reset
    // twice.
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        engine::ResetRegistry::Add([] {
            // Static lists and instances are not tied to the life of an object, so they are
            // emptied here rather than by a destructor.
            DrivingGameAnimal::ResetClassState();
            DrivingGameAnimalPool::ResetClassState();
            Minigame1Seating::ResetClassState();
            SeatingGameDrag::ResetClassState();
        });
    }
}
