/*
 * Enters four drag components in the class registry by name, each with its direct base: three sit
 * on engine::Behaviour, while PhysDrag sits on a toolkit base that the input registration has to
 * supply beforehand.
 */
#include "toolkit/drag/ToolkitDragClasses.h"

#include "engine/core/ClassRegistry.h"
#include "toolkit/drag/Drag.h"
#include "toolkit/drag/DragRotate.h"
#include "toolkit/drag/PhysDrag.h"
#include "toolkit/drag/PhysicDrag.h"
#include "toolkit/input/ToolkitInputClasses.h"

void RegisterToolkitDragClasses() {
    // PhysDrag derives from DispatchingBehaviour, which must be registered first.
    RegisterToolkitInputClasses();
    engine::ClassRegistry::Register<Drag, engine::Behaviour>("Drag");
    engine::ClassRegistry::Register<DragRotate, engine::Behaviour>("DragRotate");
    engine::ClassRegistry::Register<PhysDrag, DispatchingBehaviour>("PhysDrag");
    engine::ClassRegistry::Register<PhysicDrag, engine::Behaviour>("PhysicDrag");
}
