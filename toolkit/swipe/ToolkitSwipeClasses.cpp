/*
 * Pairs each swipe class with its name and base class: both containers derive from
 * DispatchingBehaviour, since they send messages to listeners, while the item is a plain
 * Behaviour.
 */
#include "toolkit/swipe/ToolkitSwipeClasses.h"

#include "engine/core/ClassRegistry.h"
#include "toolkit/swipe/PagedSwipeContainer.h"
#include "toolkit/swipe/PagedSwipeContainerItem.h"
#include "toolkit/swipe/SwipeContainer.h"

void RegisterToolkitSwipeClasses() {
    engine::ClassRegistry::Register<PagedSwipeContainer, DispatchingBehaviour>("PagedSwipeContainer");
    engine::ClassRegistry::Register<PagedSwipeContainerItem, engine::Behaviour>("PagedSwipeContainerItem");
    engine::ClassRegistry::Register<SwipeContainer, DispatchingBehaviour>("SwipeContainer");
}
