/*
 * Makes the waking object the one that GetInstance returns.
 */
#include "game/controls/GearShifter.h"

void GearShifter::Awake() {
    instance = this;
}
