#pragma once
// The intro clip on the engine's video player, in a camera letter-boxed on tall screens.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "framework/starter/ITovStarterInitializable.h"
#include "platform/video/VideoPlayer.h"

namespace Tov::Starter2 {

class TovStarterVideo : public engine::Behaviour, public ITovStarterInitializable {
public:
    static constexpr float ScreenRatioMax = 1.7777778f;
    static constexpr float VideoSkipTargetTime = 7.0f;

    engine::Event<> OnComplete;
    engine::Event<> OnInterrupted;
    engine::Ref<engine::Camera> videoCamera;
    engine::Ref<platform::VideoPlayer> videoPlayer;
    platform::VideoClipPtr videoClipEnglish;
    platform::VideoClipPtr videoClipChinese;
    bool canBeInterrupted = false;

    bool CanBeInterrupted() const { return canBeInterrupted; }

    void Initialize() override;
    void Play();
    void Skip();
    void Interrupt();
    // Starts the fall-back to the logo (the player's pause handler uses it).
    void StartInterruptRoutine();
    // Portrait screens at least twice as tall as wide get a 16:9 strip in the middle.
    static engine::Rect ViewportFor(const engine::Rect& current, int screenWidth, int screenHeight);

    static void describe(engine::ClassBuilder<TovStarterVideo>&) {}

private:
    void OnPrepared(platform::VideoPlayer* source);
    void OnLoopPointReached(platform::VideoPlayer* source);
    void OnError(platform::VideoPlayer* source, std::string message);
    engine::Routine CompleteRoutine();
    engine::Routine InterruptRoutine();
    void DisableVideo();
    void ConfigureViewport();
};

}  // namespace Tov::Starter2
