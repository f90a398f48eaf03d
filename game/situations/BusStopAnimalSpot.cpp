/*
 * The place's side of the link with a waiting animal: Claim overwrites the reference and leaves
 * the animal itself untouched.
 */
#include "game/situations/BusStopAnimalSpot.h"

#include "game/passengers/DrivingGameAnimal.h"
#include "game/situations/BusStop.h"

BusStop* BusStopAnimalSpot::GetBusStop() const {
    return busStop.Get();
}

DrivingGameAnimal* BusStopAnimalSpot::GetAnimal() const {
    return animal.Get();
}

void BusStopAnimalSpot::Claim(DrivingGameAnimal* _animal) {
    animal = _animal;
}
