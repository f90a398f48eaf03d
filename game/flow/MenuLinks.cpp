/*
 * Forwards the menu's questions and announcements to the framework, the messenger and the stored
 * switches, so menu code needs none of their headers; it keeps no state itself.
 */
#include "game/flow/MenuLinks.h"

#include "framework/core/TovBase.h"
#include "game/flow/IntroSceneMessenger.h"
#include "game/flow/PersistentData.h"

namespace MenuLinks {

bool FrameworkIsOnScreen() {
    return Tov::Base::TovBase::IsOnScreen();
}

void ReachedIntroScene() {
    IntroSceneMessenger::ReachedIntroScene();
}

void StartingGame() {
    IntroSceneMessenger::StartingGame();
}

bool SoundEnabled() {
    return PersistentData::Get().soundEnabled;
}

bool MusicEnabled() {
    return PersistentData::Get().musicEnabled;
}

}  // namespace MenuLinks
