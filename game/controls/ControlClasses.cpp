/*
 * Makes the driving controls known to the class registry under their text names and arranges for
 * their static instances to be cleared. RegisterControlClasses does both: it registers the
 * classes, then adds ResetControlInstances to the reset registry. A class with a static instance
 * therefore needs an entry in both functions.
 */
#include "game/controls/ControlClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "game/controls/BrakeButton.h"
#include "game/controls/BusDrivingTovik.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusMirror.h"
#include "game/controls/BusRadio.h"
#include "game/controls/BusRearCamera.h"
#include "game/controls/CameraSwitchButton.h"
#include "game/controls/DrivingGameFlare.h"
#include "game/controls/GUICamera.h"
#include "game/controls/GearShifter.h"
#include "game/controls/HornButton.h"
#include "game/controls/NewGearShifter.h"
#include "game/controls/SteeringWheel.h"
#include "game/controls/TutorialAnimation.h"
#include "game/controls/WiperButton.h"

namespace {
// Clears the static references, so that GetInstance in a new World does not lead back to an object
// of the previous one. Classes that keep no instance, such as BusRadio, are not listed.
void ResetControlInstances() {
    NewGearShifter::ResetClassState();
    BrakeButton::ResetClassState();
    HornButton::ResetClassState();
    CameraSwitchButton::ResetClassState();
    GUICamera::ResetClassState();
    GearShifter::ResetClassState();
    BusInsideCamera::ResetClassState();
    BusRearCamera::ResetClassState();
    BusMirror::ResetClassState();
    TutorialAnimation::ResetClassState();
}
}  // namespace

void RegisterControlClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    // Each class here is registered directly under Behaviour, so these lines need no order among
    // themselves.
    ClassRegistry::Register<NewGearShifter, Behaviour>("NewGearShifter");
    ClassRegistry::Register<SteeringWheel, Behaviour>("SteeringWheel");
    ClassRegistry::Register<BrakeButton, Behaviour>("BrakeButton");
    ClassRegistry::Register<HornButton, Behaviour>("HornButton");
    ClassRegistry::Register<CameraSwitchButton, Behaviour>("CameraSwitchButton");
    ClassRegistry::Register<GUICamera, Behaviour>("GUICamera");
    ClassRegistry::Register<GearShifter, Behaviour>("GearShifter");
    ClassRegistry::Register<BusInsideCamera, Behaviour>("BusInsideCamera");
    ClassRegistry::Register<BusRearCamera, Behaviour>("BusRearCamera");
    ClassRegistry::Register<BusMirror, Behaviour>("BusMirror");
    ClassRegistry::Register<BusRadio, Behaviour>("BusRadio");
    ClassRegistry::Register<WiperButton, Behaviour>("WiperButton");
    ClassRegistry::Register<DrivingGameFlare, Behaviour>("DrivingGameFlare");
    ClassRegistry::Register<BusDrivingTovik, Behaviour>("BusDrivingTovik");
    ClassRegistry::Register<TutorialAnimation, Behaviour>("TutorialAnimation");
    // Once per process; every new World runs it.
    static const bool resetAdded = [] {
        // The initialiser of a static local runs on the first call only, so calling
        // RegisterControlClasses again does not add the reset twice.
        engine::ResetRegistry::Add(&ResetControlInstances);
        return true;
    }();
    (void)resetAdded;
}
