/*
 * Holds the canvas state that the touch handlers, Update() and the controller share. Mode and
 * brush are set from outside, touching marks a stroke in progress, and isEdited with timePainting
 * decides when the edit message goes out.
 */
#pragma once
// The poster of the bus-painting minigame: paints or erases under the finger through
// its Painting3D, tells when it has been painted on, and puts the picture on a bus.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"
#include "minigames/painting/LineDrawing.h"
#include "minigames/painting/Painting3D.h"
#include "toolkit/DispatchingBehaviour.h"

class BusFace;

class PaintingCanvas : public DispatchingBehaviour {
public:
    enum class PaintingMode { erasing = 0, painting = 1 };

    static constexpr float SPAWN_PAINTING_TIME = 2.0f;
    // Must be readable, because ResetCanvas() copies its pixels; otherwise the reset logs an error
    // and changes nothing.
    engine::Texture2DPtr origTexture;
    engine::Texture2DPtr origLineup;
    // Replaced by each successful ResetCanvas() and again by ShowPaintedTextureOn(), so the final
    // picture is available only after the latter.
    engine::Texture2DPtr customizedTexture;
    PaintingMode mode = PaintingMode::erasing;
    engine::Ref<Painting3D> painting;
    engine::Ref<LineDrawing> lineDrawing;
    bool touching = false;
    bool isEdited = false;
    // Looked up by StartRoutine() after it has waited for the end of the frame, so it is empty
    // before that.
    engine::Ref<engine::GameObject> bus;
    float timePainting = 0.0f;

    engine::Texture2DPtr CustomizedTexture() const { return customizedTexture; }
    void ChangePainting(engine::Texture2DPtr brush);
    void ChangetoEraser(engine::Texture2DPtr brush);
    void ShowPaintedTextureOn(BusFace* bus, const engine::Vector3& position);
    void ResetCanvas();

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<PaintingCanvas>& b);

private:
    engine::Routine StartRoutine();
    engine::Vector3 PointerWorldPoint() const;
    engine::Texture2DPtr CanvasTexture() const;
    void MarkEdited();
};
