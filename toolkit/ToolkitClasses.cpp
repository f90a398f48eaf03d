/*
 * Runs the twelve area register functions in one fixed sequence. A new area needs its header
 * included above and its call added to the list, placed after the area that registers its base
 * class.
 */
#include "toolkit/ToolkitClasses.h"

#include "toolkit/atlas/ToolkitAtlasClasses.h"
#include "toolkit/audio/ToolkitAudioClasses.h"
#include "toolkit/effects/ToolkitEffectsClasses.h"
#include "toolkit/drag/ToolkitDragClasses.h"
#include "toolkit/input/ToolkitInputClasses.h"
#include "toolkit/lines/ToolkitLinesClasses.h"
#include "toolkit/loader/ToolkitLoaderClasses.h"
#include "toolkit/logo/ToolkitLogoClasses.h"
#include "toolkit/physics/ToolkitPhysicsClasses.h"
#include "toolkit/steps/ToolkitStepsClasses.h"
#include "toolkit/swipe/ToolkitSwipeClasses.h"
#include "toolkit/text/ToolkitTextClasses.h"

namespace toolkit {

void RegisterToolkitClasses() {
    // Runs ahead of the other areas; the loader registration further down depends on it having
    // finished.
    RegisterToolkitInputClasses();
    RegisterToolkitDragClasses();
    RegisterToolkitAudioClasses();
    RegisterToolkitAtlasClasses();
    RegisterToolkitLoaderClasses();  // after the input classes: its base is DispatchingBehaviour
    RegisterToolkitPhysicsClasses();
    RegisterToolkitLinesClasses();
    RegisterToolkitTextClasses();
    RegisterToolkitEffectsClasses();
    RegisterToolkitStepsClasses();
    RegisterToolkitSwipeClasses();
    RegisterToolkitLogoClasses();
}

}  // namespace toolkit
