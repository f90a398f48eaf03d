/*
 * Chains the menu's reveal through tween completions: the bus's message pops up the logo, the
 * logo's completion brings the button, and the button's completion reports the menu as reached.
 * Start has to run first, because it records each object's own scale before shrinking it to zero,
 * and the pops grow back to the recorded scale. A missing logo skips straight to the button,
 * whereas a missing button ends the chain without a report.
 */
#include "game/flow/SplashUI.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/flow/MenuLinks.h"
#include "game/flow/SplashBus.h"
#include "toolkit/SceneObjectHelper.h"
#include "toolkit/TweenParams.h"

namespace {

// A missing child gives null instead of an error; Start stores that null and the later steps test
// for it.
engine::GameObject* Child(engine::Transform* root, const char* name) {
    engine::Transform* t = root->Find(name);
    return t ? t->gameObject() : nullptr;
}

engine::AudioSource* ChildSound(engine::Transform* root, const char* name) {
    engine::GameObject* o = Child(root, name);
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
}

// A bouncing scale tween to `scale` whose completion calls `handler` on `receiver`.
void PopUp(engine::GameObject* target, const engine::Vector3& scale, float delay, const char* handler,
           engine::GameObject* receiver) {
    TweenParams p;
    p.scale = scale;
    p.time = SplashUI::kPopTime;
    p.delay = delay;
    p.easeType = engine::EaseType::easeOutBounce;
    p.onComplete = handler;
    p.onCompleteTarget = receiver;
    engine::Tween::ScaleTo(target, p.ToHash());
}

}  // namespace

// The bus's message and the completions set in PopUp find these methods by string, so a renamed
// handler has to change in both places.
void SplashUI::describe(engine::ClassBuilder<SplashUI>& b) {
    b.Handler("OnPositionReached", &SplashUI::OnPositionReached)
        .Handler("ShowPlayButton", &SplashUI::ShowPlayButton)
        .Handler("OnPlayButtonShown", &SplashUI::OnPlayButtonShown);
}

void SplashUI::Start() {
    _bus = SceneObjectHelper::FindObjectByType<SplashBus>();
    if (SplashBus* bus = _bus.Get())
        bus->AddEventListener(gameObject());
    else
        engine::Debug::LogError("SplashUI: no SplashBus in the scene; the logo stays hidden");
    soundLogo = ChildSound(transform(), "SoundLogo");
    soundShowButton = ChildSound(transform(), "SoundShowButton");
    _logo = Child(transform(), "LogoSprite");
    _playButton = Child(transform(), "backbutton");
    if (engine::GameObject* logo = _logo.Get()) {
        _logoScale = logo->transform()->localScale();
        logo->transform()->SetLocalScale(engine::Vector3(0));
    }
    if (engine::GameObject* button = _playButton.Get()) {
        _playButtonScale = button->transform()->localScale();
        button->transform()->SetLocalScale(engine::Vector3(0));
    }
}

// Counted from the message, the logo starts to grow at 1.0 s and is full at 1.5 s; the button
// follows from 1.7 s to 2.2 s. The sound gets the same delay as its pop, which keeps the two
// together.
void SplashUI::OnPositionReached() {
    if (engine::AudioSource* s = soundLogo.Get())
        s->PlayDelayed(kLogoDelay);
    if (engine::GameObject* logo = _logo.Get())
        PopUp(logo, _logoScale, kLogoDelay, "ShowPlayButton", gameObject());
    else
        ShowPlayButton();
}

void SplashUI::ShowPlayButton() {
    if (engine::AudioSource* s = soundShowButton.Get())
        s->PlayDelayed(kButtonDelay);
    if (engine::GameObject* button = _playButton.Get())
        PopUp(button, _playButtonScale, kButtonDelay, "OnPlayButtonShown", gameObject());
}

void SplashUI::OnPlayButtonShown() {
    engine::Debug::Log("SplashUI: play button shown");
    MenuLinks::ReachedIntroScene();
}
