/*
 * Caches the spot's transform at Awake for GetTransform to hand out.
 */
#include "minigames/seating/SeatingGameWaitingSpot.h"

#include "engine/core/Transform.h"

void SeatingGameWaitingSpot::Awake() {
    ownTransform = transform();
}
