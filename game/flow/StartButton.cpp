/*
 * Turns an accepted touch into the start of the drive: the announcement goes out first, then the
 * collider is switched off, and the load is requested last. Nothing in this class enables the
 * collider again, so one accepted tap uses the button up.
 */
#include "game/flow/StartButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/flow/MenuLinks.h"
#include "game/flow/TovikBusLoader.h"

void StartButton::describe(engine::ClassBuilder<StartButton>& b) {
    b.Handler("OnTouch", &StartButton::OnTouch);
}

void StartButton::Start() {
    // Both the child and its source are optional; without them the button works silently.
    if (engine::Transform* child = transform()->Find("SoundStartButton"))
        soundStartButton = child->gameObject()->GetComponent<engine::AudioSource>();
}

void StartButton::OnTouch(const engine::Value& /*touch*/) {
    if (MenuLinks::FrameworkIsOnScreen())
        return;
    MenuLinks::StartingGame();
    if (auto* collider = gameObject()->GetComponent<engine::Collider>())
        collider->SetEnabled(false);
    if (engine::AudioSource* s = soundStartButton.Get())
        s->Play();
    engine::Debug::Log("StartButton: play");
    TovikBusLoader::LoadDrivingGame(false);
}
