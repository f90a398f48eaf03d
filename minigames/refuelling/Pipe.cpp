/*
 * Drives the hose through named animation clips and remembers the last one asked for, even when
 * there is no Animation to play it.
 */
#include "minigames/refuelling/Pipe.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"

engine::Animation* Pipe::Player() const {
    return GetComponentInChildren<engine::Animation>(true);
}

float Pipe::PlayClip(const std::string& name) {
    current_ = name;
    engine::Animation* a = Player();
    if (!a)
        return 0;
    a->Play(name);
    engine::AnimationState* s = a->GetState(name);
    return s ? s->length() : 0.0f;
}

float Pipe::ConnectUp() {
    return PlayClip("pipe_in");
}

void Pipe::Filling() {
    PlayClip("gasoline");
    current_ = "gasoline";
    if (engine::Animation* a = Player())
        a->Blend("pipe_open");
}

// Repeated stops do not restart the closing clip; any other current clip, such as "gasoline", lets
// it play.
void Pipe::StopFilling() {
    if (current_ != "pipe_close")
        PlayClip("pipe_close");
}

void Pipe::Dispose() {
    PlayClip("pipe_out");
}
