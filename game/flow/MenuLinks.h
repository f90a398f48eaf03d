#pragma once
// What the menu asks of the studio framework and of the framework bridge, in one place.
namespace MenuLinks {

// TovBase::IsOnScreen: a framework screen (parents page, interstitial) covers the menu.
bool FrameworkIsOnScreen();
// IntroSceneMessenger::ReachedIntroScene and IntroSceneMessenger::StartingGame.
void ReachedIntroScene();
void StartingGame();
// The game's stored switches (PersistentData).
bool SoundEnabled();
bool MusicEnabled();

}  // namespace MenuLinks
