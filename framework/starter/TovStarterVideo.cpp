/*
 * Plays a language-specific intro clip and reports one of two endings: OnComplete after the clip
 * reaches its end, OnInterrupted after an error or an interruption. Initialize picks the clip and
 * attaches the player's events, so it comes before Play. The flag canBeInterrupted guards the
 * endings: it is set once the clip is prepared and cleared when an ending begins, except that a
 * direct caller of StartInterruptRoutine clears it itself.
 */
#include "framework/starter/TovStarterVideo.h"

#include "engine/render/Screen.h"
#include "framework/language/TovBaseLanguageChecker.h"
#include "framework/starter/TovStarterLogHelper.h"

namespace Tov::Starter2 {

using Tov::Base::Language::TovBaseLanguage;

engine::Rect TovStarterVideo::ViewportFor(const engine::Rect& current, int screenWidth, int screenHeight) {
    // Landscape, square and unusable sizes keep the camera's current rect.
    if (screenWidth <= 0 || screenHeight <= screenWidth)
        return current;
    const int quotient = screenHeight / screenWidth;  // an integer quotient, as intended
    if (quotient < 2)
        return current;
    engine::Rect rect = current;
    // For 1080 x 2400 the quotient is 2, so the height is 1.7778 / 2 = 0.889 and y is 0.056,
    // leaving equal bars above and below.
    rect.height = ScreenRatioMax / static_cast<float>(quotient);
    rect.y = (1.0f - rect.height) * 0.5f;
    return rect;
}

void TovStarterVideo::ConfigureViewport() {
    if (!videoCamera)
        return;
    videoCamera->rect = ViewportFor(videoCamera->rect, engine::Screen::width(), engine::Screen::height());
}

void TovStarterVideo::Initialize() {
    ConfigureViewport();
    const TovBaseLanguage language = Tov::Base::Language::Services::TovBaseLanguageChecker::GetLanguage();
    const bool chinese =
        language == TovBaseLanguage::ChineseSimplified || language == TovBaseLanguage::ChineseTraditional;
    if (!videoPlayer) {
        TovStarterLogHelper::LogError("The intro has no video player.");
        return;
    }
    videoPlayer->clip = chinese ? videoClipChinese : videoClipEnglish;
    videoPlayer->SetTargetAudioSource(0, videoPlayer->GetComponent<engine::AudioSource>());
    videoPlayer->prepareCompleted.Add(this, &TovStarterVideo::OnPrepared);
    videoPlayer->loopPointReached.Add(this, &TovStarterVideo::OnLoopPointReached);
    videoPlayer->errorReceived.Add(this, &TovStarterVideo::OnError);
}

void TovStarterVideo::Play() {
    if (!videoPlayer) {
        // Nothing to play: the logo takes over, as after any video failure.
        OnError(nullptr, "no video player");
        return;
    }
    videoPlayer->Play();
}

void TovStarterVideo::OnPrepared(platform::VideoPlayer*) {
    canBeInterrupted = true;
}

void TovStarterVideo::OnLoopPointReached(platform::VideoPlayer*) {
    StartCoroutine(CompleteRoutine());
}

engine::Routine TovStarterVideo::CompleteRoutine() {
    // Cleared before the one-frame wait, so a pause during that frame cannot start the logo as
    // well.
    canBeInterrupted = false;
    co_await engine::NextFrame{};
    DisableVideo();
    OnComplete.Raise();
}

void TovStarterVideo::OnError(platform::VideoPlayer*, std::string message) {
    TovStarterLogHelper::LogError("VideoPlayer has reported an error: " + message);
    canBeInterrupted = false;
    // Unsubscribed so that further errors from the player do not start the fallback again.
    if (videoPlayer)
        videoPlayer->errorReceived.Remove(this, &TovStarterVideo::OnError);
    StartInterruptRoutine();
}

void TovStarterVideo::Interrupt() {
    canBeInterrupted = false;
    StartInterruptRoutine();
}

void TovStarterVideo::StartInterruptRoutine() {
    StartCoroutine(InterruptRoutine());
}

engine::Routine TovStarterVideo::InterruptRoutine() {
    TovStarterLogHelper::Log("Falling back to static logo.");
    if (videoPlayer)
        videoPlayer->Stop();
    co_await engine::NextFrame{};
    // Camera and player go off before the event, because the logo starts from its handler.
    DisableVideo();
    OnInterrupted.Raise();
}

void TovStarterVideo::DisableVideo() {
    if (videoCamera)
        videoCamera->SetEnabled(false);
    if (videoPlayer)
        videoPlayer->SetEnabled(false);
}

void TovStarterVideo::Skip() {
    if (!videoPlayer || !videoPlayer->isPlaying())
        return;
    const double t = videoPlayer->time();
    // Acts only in the first seven seconds: at 3.0 s it jumps to 7.0, while at 0, or from 7.0 on,
    // it does nothing, so it never jumps backwards.
    if (t <= 0 || t >= VideoSkipTargetTime)
        return;
    TovStarterLogHelper::Log("Skipping video.");
    videoPlayer->Pause();
    videoPlayer->SetTime(VideoSkipTargetTime);
    videoPlayer->Play();
}

}  // namespace Tov::Starter2
