/*
 * Moves a building between its hiding place and a placeholder, taking it off the pool's free list
 * on attaching and returning it on detaching.
 */
#include "game/road/Building.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/road/BuildingPool.h"
#include "game/road/Placeholder.h"

void Building::Awake() {
    ownTransform = transform();
    // Worked out before the move: a building made at (3, 0, 7) hides at (3, 5000, 7).
    hiddenPosition = transform()->position() + kHiddenOffset;
    transform()->SetPosition(hiddenPosition);
}

void Building::AttachTo(Placeholder* placeHolder) {
    BuildingPool::MakeUnAvailable(this);
    engine::Transform* spot = placeHolder->GetTransform();
    transform()->SetPositionAndRotation(spot->position(), spot->rotation());
}

void Building::Detach() {
    BuildingPool::MakeAvailable(this);
    transform()->SetPosition(hiddenPosition);
}
