#pragma once
// Paints on a 2D sprite that takes its pixels from a region of an atlas: the drawer
// gets a copy of the atlas, drawing is kept inside the sprite's region.
#include "engine/core/ClassRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite2d/Sprite.h"
#include "minigames/painting/NativeTextureDrawer.h"
#include "toolkit/DispatchingBehaviour.h"

class SpritePainting : public DispatchingBehaviour {
public:
    engine::Texture2DPtr prevTexture;
    engine::Texture2DPtr stamp;
    engine::Texture2DPtr prevStamp;
    engine::Ref<NativeTextureDrawer> drawer;
    engine::Vector3 lastPoint{0};
    bool cutOutMode = false;
    bool drawOnEmpty = true;
    bool modifyAlpha = true;
    bool enableRestoring = false;
    engine::Ref<engine::Sprite> sprite;

    void MoveTo(const engine::Vector3& worldMousePosition);
    void LineTo(const engine::Vector3& worldMousePosition);
    void RestoreLineTo(const engine::Vector3& worldMousePosition);
    void PaintAt(const engine::Vector3& worldMousePosition);
    void RestorePaintAt(const engine::Vector3& worldMousePosition);
    void ImageAt(engine::Texture2DPtr texture, const engine::Vector3& worldMousePosition);
    void ImageAtTexel(engine::Texture2DPtr texture, const engine::Vector2& texelPoint);
    void UpdateDrawingBounds();
    engine::Vector3 WorldToTexelPoint(const engine::Vector3& worldMousePosition) const;
    int GetLastAmountClearedPixels() const;

    void Awake() override;
    void Update() override;

    static void describe(engine::ClassBuilder<SpritePainting>&) {}
};
