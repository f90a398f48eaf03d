/*
 * Chooses between video and logo and merges their endings into one OnComplete. A finished video
 * and a finished logo both lead to RaiseComplete, while an interrupted video leads to PlayLogo,
 * whose end then completes the intro. Initialize attaches these handlers, so it has to run before
 * Play.
 */
#include "framework/starter/TovStarterPlayer.h"

#include "framework/starter/TovStarterLogHelper.h"
#include "platform/android/IAndroidBuildVersion.h"

namespace Tov::Starter2 {

void TovStarterPlayer::describe(engine::ClassBuilder<TovStarterPlayer>& b) {
    b.Handler("Skip", &TovStarterPlayer::Skip);
}

void TovStarterPlayer::Initialize() {
    if (logo) {
        logo->OnLogoComplete.Add(this, &TovStarterPlayer::RaiseComplete);
        logo->Initialize();
    }
    if (video) {
        video->OnComplete.Add(this, &TovStarterPlayer::RaiseComplete);
        video->OnInterrupted.Add(this, &TovStarterPlayer::OnVideoInterrupted);
        video->Initialize();
    }
}

bool TovStarterPlayer::AssertLogoRequired() {
    const std::optional<int> level = platform::AndroidBuildVersion::Service().SdkInt();
    // Level 18 gives true and 19 gives false; no level at all gives false.
    return level.has_value() && *level < MinimumVideoApiLevel;
}

void TovStarterPlayer::Play() {
    if (AssertLogoRequired() || !video) {
        TovStarterLogHelper::Log("Video will not be played. Displaying static logo.");
        if (video)
            video->SetEnabled(false);
        PlayLogo();
        return;
    }
    video->Play();
}

void TovStarterPlayer::Skip() {
    if (video)
        video->Skip();
}

void TovStarterPlayer::OnApplicationPause(bool paused) {
    if (!paused || !video)
        return;
    if (video->CanBeInterrupted() && !AssertLogoRequired()) {
        // Cleared here because StartInterruptRoutine leaves the flag alone; a second pause before
        // the routine ends would otherwise start another one and play the logo twice.
        video->canBeInterrupted = false;
        video->StartInterruptRoutine();
    }
}

void TovStarterPlayer::OnVideoInterrupted() {
    PlayLogo();
}

void TovStarterPlayer::PlayLogo() {
    if (logo) {
        logo->Play();
        return;
    }
    TovStarterLogHelper::LogError("The intro has no logo; going on without it.");
    RaiseComplete();
}

void TovStarterPlayer::RaiseComplete() {
    OnComplete.Raise();
}

}  // namespace Tov::Starter2
