#pragma once
// What the menu asks of the studio framework and of the framework bridge. The root
// (TovBase) and the bridge's messenger (IntroSceneMessenger) are not in this build yet:
// until they are, no framework screen is ever shown, nothing hears the menu's moments,
// and the stored switches are read straight from the game's preferences as
// PersistentData reads them (on exactly when the stored integer is 1, absent is on).
#include <string>

namespace MenuLinks {

// TovBase::IsOnScreen: a framework screen (parents page, interstitial) covers the menu.
bool FrameworkIsOnScreen();
// IntroSceneMessenger::ReachedIntroScene and IntroSceneMessenger::StartingGame.
void ReachedIntroScene();
void StartingGame();
// PersistentData::Get()->soundEnabled / musicEnabled.
bool SoundEnabled();
bool MusicEnabled();

}  // namespace MenuLinks
