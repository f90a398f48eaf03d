#pragma once
// The studio logo before the scene "Intro": plays the logo's clip, loads "Intro", fades
// the whole logo out over the new scene and removes itself.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/sprite2d/Sprite.h"

class TovikLogoScript : public engine::Behaviour {
public:
    enum class State { Starting = 0, AnimatingIn = 1, LoadingLevel = 2, AnimatingOut = 3, Destroying = 4 };

    static constexpr const char* MainSceneName = "Intro";
    static constexpr float FadeOutTime = 1.0f;

    State state = State::Starting;
    engine::Ref<engine::GameObject> onCompleteTarget;
    engine::Ref<engine::Sprite> logoSpriteComplete;
    std::vector<engine::Ref<engine::Sprite>> logoSpritePieces;

    void SetOnCompleteTarget(engine::GameObject* target) { onCompleteTarget = target; }
    void FadeOutLogoUpdate(float fadeValue);
    void OnAnimationComplete();
    void LoadMain();

    void Start() override;
    void LateUpdate() override;

    static void describe(engine::ClassBuilder<TovikLogoScript>& b);

private:
    void OnFadeValue(const engine::Value& value) { FadeOutLogoUpdate(value.AsFloat()); }
    void StartFadeOut();
    static void SetRendererEnabled(engine::Sprite* sprite, bool enabled);
};
