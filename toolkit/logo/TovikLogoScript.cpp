/*
 * Steps a logo through its life in LateUpdate, one state at a time: start the clip, wait for its
 * end, load the main scene, wait for that load, fade out, destroy. Start gathers the sprites that
 * StartFadeOut later switches between. The fade itself is run by a tween, which reports back by
 * handler name and ends in OnAnimationComplete.
 */
#include "toolkit/logo/TovikLogoScript.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "toolkit/AnimationHelper.h"

void TovikLogoScript::describe(engine::ClassBuilder<TovikLogoScript>& b) {
    // The tween sends an engine::Value, so its update name leads to OnFadeValue, which unpacks the
    // float for FadeOutLogoUpdate.
    b.Handler("FadeOutLogoUpdate", &TovikLogoScript::OnFadeValue);
    b.Handler("OnAnimationComplete", &TovikLogoScript::OnAnimationComplete);
    b.Handler("LoadMain", &TovikLogoScript::LoadMain);
}

void TovikLogoScript::Start() {
    // The logo has to survive the load of the main scene in order to fade out over it.
    engine::DontDestroyOnLoad(gameObject());
    if (state != State::Starting)
        return;
    if (engine::Transform* complete = transform()->Find("LogoComplete"))
        logoSpriteComplete = complete->gameObject()->GetComponent<engine::Sprite>();
    logoSpritePieces.clear();
    for (engine::Sprite* sprite : GetComponentsInChildren<engine::Sprite>(true))
        if (sprite != logoSpriteComplete.Get())
            logoSpritePieces.emplace_back(sprite);
}

void TovikLogoScript::LateUpdate() {
    switch (state) {
        case State::Starting:
            AnimationHelper::SetToPercentageAndPlay(GetComponent<engine::Animation>(), 0.0f);
            state = State::AnimatingIn;
            break;
        case State::AnimatingIn: {
            auto* animation = GetComponent<engine::Animation>();
            // An object without an animation moves on at once.
            if (animation && animation->isPlaying())
                break;
            LoadMain();
            state = State::LoadingLevel;
            break;
        }
        case State::LoadingLevel:
            // The fade begins only when the new scene is there, so it uncovers that scene and not
            // the old one.
            if (engine::SceneManager::isLoadingScene())
                break;
            StartFadeOut();
            state = State::AnimatingOut;
            break;
        case State::AnimatingOut:
            break;
        case State::Destroying:
            if (onCompleteTarget)
                gameObject()->SendMessage("OnLogoAnimationComplete", engine::Value(onCompleteTarget.Get()));
            engine::Destroy(gameObject());
            break;
    }
}

void TovikLogoScript::SetRendererEnabled(engine::Sprite* sprite, bool enabled) {
    if (!sprite)
        return;
    if (auto* renderer = sprite->GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(enabled);
}

void TovikLogoScript::StartFadeOut() {
    // One whole sprite takes over from the pieces, so the fade needs to change a single colour.
    for (const auto& piece : logoSpritePieces) SetRendererEnabled(piece.Get(), false);
    SetRendererEnabled(logoSpriteComplete.Get(), true);
    // Runs linearly from 1 to 0 in one second, so alpha is 0.6 after 0.4 s.
    engine::Tween::ValueTo(gameObject(),
                           engine::TweenArgs{{"time", 1.0f},
                                             {"from", 1.0f},
                                             {"to", 0.0f},
                                             {"easetype", engine::EaseType::linear},
                                             {"onupdate", std::string("FadeOutLogoUpdate")},
                                             {"onupdatetarget", engine::Value(gameObject())},
                                             {"oncomplete", std::string("OnAnimationComplete")},
                                             {"oncompletetarget", engine::Value(gameObject())}});
}

void TovikLogoScript::FadeOutLogoUpdate(float fadeValue) {
    if (!logoSpriteComplete)
        return;
    engine::Color c = logoSpriteComplete->color();
    // Only alpha changes; the sprite keeps its tint.
    c.a = fadeValue;
    logoSpriteComplete->SetColor(c);
}

void TovikLogoScript::OnAnimationComplete() {
    // Only marks the end. The next LateUpdate sends the message and destroys the object, outside
    // the tween's own callback.
    state = State::Destroying;
}

void TovikLogoScript::LoadMain() {
    engine::SceneManager::LoadScene(MainSceneName);
}
