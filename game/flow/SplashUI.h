#pragma once
// The menu's logo and play button: hidden at start; once the bus has arrived the logo
// bounces up, then the play button, and then the framework bridge hears that the menu is
// reached.
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
}
class SplashBus;

class SplashUI : public DispatchingBehaviour {
public:
    static constexpr float kLogoDelay = 1.0f;
    static constexpr float kButtonDelay = 0.2f;
    static constexpr float kPopTime = 0.5f;

    engine::Ref<SplashBus> _bus;
    engine::Ref<engine::GameObject> _logo;        // child "LogoSprite"
    engine::Ref<engine::GameObject> _playButton;  // child "backbutton"
    engine::Vector3 _logoScale{0};
    engine::Vector3 _playButtonScale{0};
    engine::Ref<engine::AudioSource> soundLogo;
    engine::Ref<engine::AudioSource> soundShowButton;

    void OnPositionReached();
    void ShowPlayButton();
    void OnPlayButtonShown();

    void Start() override;

    static void describe(engine::ClassBuilder<SplashUI>& b);
};
