#pragma once
// Input front end of a Painting3D: while a finger is down it draws, every frame,
// images, rainbow lines, plain lines or restore stamps under the finger. It paints on
// a copy of its source texture, which stays the image that erasing restores.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

class Painting3D;

class LineDrawing : public engine::Behaviour {
public:
    enum class InputMode { DrawImage = 0, DrawImageAlpha = 1, DrawLine = 2 };
    enum class LineDrawMode { Restore = 0, Rainbow = 1, Normal = 2 };

    InputMode inputMode = InputMode::DrawLine;
    LineDrawMode drawMode = LineDrawMode::Normal;
    engine::Ref<Painting3D> painting;
    bool drawing = false;
    bool rayCastDrawing = false;
    engine::Texture2DPtr texture;
    float rainbowPercentage = 0.0f;
    engine::Texture2DPtr drawingImage;
    engine::Ref<engine::Transform> drawingTransform;
    engine::Ref<engine::Renderer> rendererToUse;
    static inline bool useRestoring = true;

    engine::Texture2DPtr OriginalTexture() const { return texture; }
    engine::Renderer* RendererBeingUsed() const { return rendererToUse.Get(); }
    void StopDrawing() { drawing = false; }

    // The line's two colours for this frame; the hue turns once per second.
    void GetRainbowColors(engine::Color& a, engine::Color& b, float timeAdd);

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<LineDrawing>& b);

private:
    engine::Vector3 PointerWorldPoint() const;
};
