/*
 * Turns world positions into texels of the sprite's atlas and hands strokes and images to the
 * drawer. Strokes share lastPoint: MoveTo sets where one begins, and the line methods draw from
 * there and move it on. Update watches the stamp and the material's texture, refreshes the drawing
 * bounds, and puts the drawer's texture on the renderer when a new atlas appears.
 */
#include "minigames/painting/SpritePainting.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "minigames/painting/SpriteUVCalculation.h"

using engine::Vector2;
using engine::Vector3;
using engine::Mathf::SaturatingToInt;

void SpritePainting::Awake() {
    if (!sprite)
        sprite = GetComponent<engine::Sprite>();
    if (!drawer)
        drawer = GetComponent<NativeTextureDrawer>();
}

Vector3 SpritePainting::WorldToTexelPoint(const Vector3& worldMousePosition) const {
    engine::Sprite* s = sprite.Get();
    if (!s)
        return Vector3(0);
    // On the sprite's own plane.
    Vector3 p = worldMousePosition;
    // A differing depth would leak into local x and y when the sprite is tilted.
    p.z = s->transform()->position().z;
    const Vector2 t = SpriteUVCalculation::WorldToTexel(p, s);
    return Vector3(t.x, t.y, 0);
}

void SpritePainting::MoveTo(const Vector3& worldMousePosition) {
    // Draws nothing; without this call the next line would join on to the end of the previous
    // stroke.
    lastPoint = WorldToTexelPoint(worldMousePosition);
}

void SpritePainting::LineTo(const Vector3& worldMousePosition) {
    NativeTextureDrawer* d = drawer.Get();
    if (!d)
        return;
    const Vector3 texel = WorldToTexelPoint(worldMousePosition);
    d->DrawLine(lastPoint, texel, cutOutMode, drawOnEmpty, modifyAlpha, 0);
    // The end becomes the next start: MoveTo at texel (10, 10), then LineTo at (20, 10) and (20,
    // 30), gives two joined segments.
    lastPoint = texel;
}

void SpritePainting::RestoreLineTo(const Vector3& worldMousePosition) {
    NativeTextureDrawer* d = drawer.Get();
    if (!d)
        return;
    const Vector3 texel = WorldToTexelPoint(worldMousePosition);
    d->DrawRestoreLine(lastPoint, texel);
    lastPoint = texel;
}

void SpritePainting::PaintAt(const Vector3& worldMousePosition) {
    engine::Debug::LogWarning("Painting.PaintAt will be removed, change to Painting.LineTo!");
    LineTo(worldMousePosition);
}

void SpritePainting::RestorePaintAt(const Vector3& worldMousePosition) {
    engine::Debug::LogWarning("Painting.RestorePaintAt will be removed, change to Painting.RestoreLineTo!");
    RestoreLineTo(worldMousePosition);
}

void SpritePainting::ImageAt(engine::Texture2DPtr texture, const Vector3& worldMousePosition) {
    const Vector3 texel = WorldToTexelPoint(worldMousePosition);
    ImageAtTexel(std::move(texture), Vector2(texel.x, texel.y));
}

void SpritePainting::ImageAtTexel(engine::Texture2DPtr texture, const Vector2& texelPoint) {
    if (NativeTextureDrawer* d = drawer.Get(); d && texture)
        d->DrawImage(texelPoint, std::move(texture), false, modifyAlpha);
}

int SpritePainting::GetLastAmountClearedPixels() const {
    NativeTextureDrawer* d = drawer.Get();
    return d ? d->GetLastAmountClearedPixels() : 0;
}

void SpritePainting::UpdateDrawingBounds() {
    NativeTextureDrawer* d = drawer.Get();
    engine::Sprite* s = sprite.Get();
    if (!d || !s)
        return;
    Vector2 a, b;
    SpriteUVCalculation::GetTexelBounds(a, b, s);
    d->SetDrawingBounds(SaturatingToInt(a.x), SaturatingToInt(a.y), SaturatingToInt(b.x),
                        SaturatingToInt(b.y));
}

void SpritePainting::Update() {
    NativeTextureDrawer* d = drawer.Get();
    if (stamp != prevStamp) {
        prevStamp = stamp;
        if (d)
            d->SetStamp(stamp);
    }
    // Runs before the early return below, so the bounds follow a change of sprite frame even while
    // the texture stays the same.
    UpdateDrawingBounds();
    auto* renderer = GetComponent<engine::Renderer>();
    engine::MaterialPtr shared = renderer ? renderer->sharedMaterial() : nullptr;
    engine::Texture2DPtr texture = shared ? shared->mainTexture() : nullptr;
    if (texture == prevTexture)
        return;
    // Stored before the drawer check, so a missing drawer is logged once per texture change and
    // not on every update.
    prevTexture = texture;
    if (!d) {
        if (texture)
            engine::Debug::LogError("SpritePainting: " + ToString() +
                                    " has no NativeTextureDrawer for its texture");
        return;
    }
    if (texture) {
        d->SetTextureSize(texture->width(), texture->height(), engine::Color(0, 0, 0, 1), true);
        if (enableRestoring)
            d->SetRestoreTexture(texture);
        // This renderer's own material: the atlas's shared one stays as it is for other sprites.
        renderer->material()->SetMainTexture(d->GetTexture());
        // Remember the drawer's texture, not the atlas: the next Update finds it on the material
        // and returns early instead of treating the painted copy as a new atlas.
        prevTexture = d->GetTexture();
        // Start from the atlas's own pixels, at the same size, so texture coordinates stay valid.
        d->ReplaceDrawImage(Vector2(0, 0), texture);
    } else {
        if (shared)
            shared->SetMainTexture(nullptr);
        d->SetTextureSize(1, 1, engine::Color(0, 0, 0, 1), true);
    }
    // Listeners get the source atlas, not the drawer's copy, or an empty value when the texture
    // was removed.
    DispatchMessage("OnPaintingTextureSet", texture ? engine::Value::FromRecord(texture) : engine::Value());
}
