/*
 * Declares the state the minigame's handlers share: references to the parts, filled in Awake(),
 * and two poster positions used for the slide after a tear. The two selection handlers read a
 * brush texture from their Value, while OnEndProcessCalled() ignores its own.
 */
#pragma once
// The bus-painting minigame's controller: wires the poster, the pots, the end button
// and the tear-off animation, and ends the game by handing the painted texture to the
// driving game.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "minigames/buspainting/ColorPot.h"
#include "minigames/buspainting/EndPaintingButton.h"
#include "minigames/buspainting/PaintingCanvas.h"
#include "minigames/buspainting/PosterAnimationHandler.h"
#include "minigames/buspainting/PotsManager.h"

class Minigame6Main : public engine::Behaviour {
public:
    engine::Ref<PaintingCanvas> canvas;
    std::vector<engine::Ref<ColorPot>> colorPots;
    engine::Ref<EndPaintingButton> endButton;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    engine::Ref<engine::AudioSource> applaudSound;
    engine::Ref<engine::AudioSource> boomSound;
    engine::Ref<engine::AudioSource> busAliveSound;
    engine::Ref<PotsManager> potsHandler;
    engine::Ref<PosterAnimationHandler> animationHandler;
    engine::Ref<engine::GameObject> poster;
    // World positions: the slide runs from canvasRestartPosition to canvasInitialPosition. Each
    // stays at the origin if its object is not found.
    engine::Vector3 canvasInitialPosition{0};
    engine::Vector3 canvasRestartPosition{0};

    void OnPaintingSelected(const engine::Value& brush);
    void OnErasingSelected(const engine::Value& brush);
    void OnCanvasEdited();
    void OnEndProcessCalled(const engine::Value& button);
    void OnStartTearPaper();
    void OnTearingPaper();
    // Ends the pause begun by OnStartTearPaper(): the button is activated again, but its shake
    // stays off until the next edit.
    void OnResetComplete();
    void EndGame();

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<Minigame6Main>& b);
};
