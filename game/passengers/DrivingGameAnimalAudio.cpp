/*
 * Plays a voice when the animal's state changes: curious while it waits for a seat, walk on the
 * zebra crossing and bye when it waves, with silence for the other states. Start handles the
 * current state itself and then subscribes, and OnDestroy drops the subscription.
 */
#include "game/passengers/DrivingGameAnimalAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalAudioSet.h"

namespace {
void PlayIfSet(const engine::Ref<engine::AudioSource>& s) {
    if (engine::AudioSource* source = s.Get())
        source->Play();
}
}  // namespace

void DrivingGameAnimalAudio::Start() {
    control = GetComponent<DrivingGameAnimal>();
    if (DrivingGameAnimal* c = control.Get()) {
        // The subscription below hears only later changes, so the state the animal is already in
        // is handled by hand.
        OnControlStateChange(c);
        c->onAnimalStateChanged.Add(this, &DrivingGameAnimalAudio::OnControlStateChange);
    }
}

void DrivingGameAnimalAudio::OnDestroy() {
    if (DrivingGameAnimal* c = control.Get())
        c->onAnimalStateChanged.Remove(this, &DrivingGameAnimalAudio::OnControlStateChange);
}

void DrivingGameAnimalAudio::OnControlStateChange(DrivingGameAnimal* animal) {
    DrivingGameAnimalAudioSet* set = audioSet.Get();
    if (!animal || !set)
        return;
    switch (animal->GetState()) {
        case DrivingGameAnimal::State::WaitingForSeat:
            PlayIfSet(set->curious);
            break;
        case DrivingGameAnimal::State::WalkingOnZebra:
            PlayIfSet(set->walk);
            break;
        case DrivingGameAnimal::State::WavingToBus:
            PlayIfSet(set->bye);
            break;
        default:
            break;
    }
}

void DrivingGameAnimalAudio::Cheer() {
    DrivingGameAnimalAudioSet* set = audioSet.Get();
    if (!set)
        return;
    // An even draw from 0 to 100 splits the two about half and half: 73 plays cheer, 20 plays
    // happy.
    PlayIfSet(engine::Random::Range(0.0f, 100.0f) > 50.0f ? set->cheer : set->happy);
}
