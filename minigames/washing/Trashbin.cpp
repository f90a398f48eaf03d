/*
 * Answers swallowed junk with particles and a sound from the bin itself, then destroys the junk's
 * game object; a null piece still gets both effects.
 */
#include "minigames/washing/Trashbin.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "minigames/washing/Junk.h"

void Trashbin::Awake() {
    particlesystem = GetComponentInChildren<engine::ParticleSystem>(true);
    sound = GetComponentInChildren<engine::AudioSource>(true);
}

void Trashbin::SwallowJunk(Junk* junk) {
    if (particlesystem)
        particlesystem->Emit(kSwallowParticles);
    if (sound)
        sound->Play();
    if (junk)
        engine::Destroy(junk->gameObject());
}
