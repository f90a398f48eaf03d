#pragma once
// Plays the studio intro: the video, or the static logo on old Android devices and
// whenever the video fails or the app is paused while it plays.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/starter/ITovStarterInitializable.h"
#include "framework/starter/TovStarterLogo.h"
#include "framework/starter/TovStarterVideo.h"

namespace Tov::Starter2 {

class TovStarterPlayer : public engine::Behaviour, public ITovStarterInitializable {
public:
    static constexpr int MinimumVideoApiLevel = 19;

    engine::Event<> OnComplete;
    engine::Ref<TovStarterLogo> logo;
    engine::Ref<TovStarterVideo> video;

    void Initialize() override;
    void Play();
    void Skip();
    // Asked anew on every call. Off Android there is no API level to read, and the
    // video plays.
    static bool AssertLogoRequired();

    void OnApplicationPause(bool paused) override;

    static void describe(engine::ClassBuilder<TovStarterPlayer>& b);

private:
    void RaiseComplete();
    void OnVideoInterrupted();
    void PlayLogo();
};

}  // namespace Tov::Starter2
