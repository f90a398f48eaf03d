/*
 * Turns world positions into strokes and images on the object's NativeTextureDrawer, and keeps the
 * material and the drawer in step. World-space calls first look up a texel, then join the texel
 * calls in StrokeTo or PlaceImage. Strokes share lastPoint and lastLinePointOutside, which decide
 * where the next segment begins. Update watches for a new picture on the material and a new stamp,
 * and OnDrawerNewTexture shows a texture the drawer has just made. Without a drawer, strokes
 * return false and images are ignored.
 */
#include "minigames/painting/Painting3D.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "minigames/painting/LineDrawing.h"
#include "minigames/painting/NativeTextureDrawer.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

void Painting3D::Start() {
    if (!rendererToUse)
        rendererToUse = GetComponent<engine::Renderer>();
    // Unlike the renderer above, these two are looked up unconditionally, so values assigned
    // beforehand are overwritten.
    lineDrawing = GetComponent<LineDrawing>();
    drawer = GetComponent<NativeTextureDrawer>();
    if (NativeTextureDrawer* d = drawer.Get()) {
        d->OnNewTexture.Add(this, &Painting3D::OnDrawerNewTexture);
        if (enableRestoring) {
            // A first restore source; Update replaces it when it copies a new picture from the
            // material.
            if (LineDrawing* ld = lineDrawing.Get())
                d->SetRestoreTexture(ld->OriginalTexture());
        }
    }
}

void Painting3D::OnDestroy() {
    // The drawer may already be gone. If it isn't, the handler must come off so that the event no
    // longer calls this object.
    if (NativeTextureDrawer* d = drawer.Get())
        d->OnNewTexture.Remove(this, &Painting3D::OnDrawerNewTexture);
}

void Painting3D::OnDrawerNewTexture(NativeTextureDrawer* d) {
    if (engine::Renderer* r = rendererToUse.Get())
        r->material()->SetMainTexture(d->GetTexture());
}

engine::MaterialPtr Painting3D::GetMaterial() const {
    if (overrideMaterial)
        return overrideMaterial;
    // The lookup covers calls made before Start has filled rendererToUse. The result is null when
    // there is no renderer either.
    engine::Renderer* r = rendererToUse.Get();
    if (!r)
        r = GetComponent<engine::Renderer>();
    return r ? r->material() : nullptr;
}

void Painting3D::Update() {
    NativeTextureDrawer* d = drawer.Get();
    if (!d)
        return;
    engine::MaterialPtr material = GetMaterial();
    if (material) {
        engine::Texture2DPtr main = material->mainTexture();
        // Frame 1 sees picture A, queues the copy and notes A here. Frame 2 still sees A and puts
        // the drawer's texture in its place, after which neither branch runs. If the material
        // shows B by frame 2, this test fails and the branch below copies B instead.
        if (switchToNativeTextureFor && main == switchToNativeTextureFor) {
            switchToNativeTextureFor = nullptr;
            material->SetMainTexture(d->GetTexture());
        } else if (main && main != d->GetTexture() && main != switchToNativeTextureFor) {
            // The target is cleared and gets the copy in the same post-render; the
            // material switches a frame later, so the clear colour never shows.
            oldTexture = main;
            d->SetTextureSize(main->width(), main->height(), Color(0, 1, 0, 1), true);
            // Must come after the resize, which clears the target.
            d->ReplaceDrawImage(Vector2(0, 0), main);
            if (enableRestoring)
                d->SetRestoreTexture(main);
            switchToNativeTextureFor = main;
        }
    }
    // Compares pointers, so repainting the same stamp texture isn't noticed; assign a different
    // texture to have it sent again.
    if (stamp != oldStamp) {
        d->SetStamp(stamp);
        oldStamp = stamp;
    }
}

bool Painting3D::GetTexelFromWorldPoint(const Vector3& worldPosition, Vector3& texelPosition) const {
    engine::Camera* cam = overrideCamera.Get();
    // Falls back from the override to the main camera, then to the last one in the list.
    if (!cam)
        cam = engine::Camera::main();
    if (!cam) {
        auto all = engine::Camera::allCameras();
        if (!all.empty())
            cam = all.back();
    }
    auto* collider = GetComponent<engine::Collider>();
    if (!cam || !collider)
        return false;
    // Going to the screen and back gives the camera's ray through the point, so the point needn't
    // lie on the mesh: the hit is where the mesh appears under it.
    const Vector3 screen = cam->WorldToScreenPoint(worldPosition);
    const engine::Ray ray = cam->ScreenPointToRay(screen);
    engine::RaycastHit hit;
    if (!collider->Raycast(ray, hit, std::numeric_limits<float>::max()))
        return false;
    engine::MaterialPtr material = GetMaterial();
    engine::Texture2DPtr main = material ? material->mainTexture() : nullptr;
    // With no picture the size is 0, so a hit still returns true, with texel (0, 0).
    const float w = main ? static_cast<float>(main->width()) : 0.0f;
    const float h = main ? static_cast<float>(main->height()) : 0.0f;
    // Texture coordinates (0.5, 0.25) on a 1024x512 picture give texel (512, 128).
    texelPosition = Vector3(hit.textureCoord.x * w, hit.textureCoord.y * h, 0.0f);
    return true;
}

void Painting3D::MoveTo(const Vector3& worldMousePosition) {
    Vector3 texel;
    if (GetTexelFromWorldPoint(worldMousePosition, texel))
        MoveToTexel(texel);
}

// Sets where the next stroke starts without drawing anything.
void Painting3D::MoveToTexel(const Vector3& texel) {
    lastPoint = texel;
    lastLinePointOutside = false;
}

bool Painting3D::StrokeTo(const Vector3& texel, bool restore, bool imageRestore, bool colours, const Color& a,
                          const Color& b) {
    NativeTextureDrawer* d = drawer.Get();
    if (!d)
        return false;
    // A finger coming back onto the mesh starts afresh instead of drawing across the gap.
    if (lastLinePointOutside)
        MoveToTexel(texel);
    // Copied for each stroke, so a change to the field takes effect with the next line.
    d->linePixelInterval = linePixelInterval;
    lastLinePointOutside = false;
    // Restoring takes precedence over colours and cut-out mode. With imageRestore the line starts
    // and ends on the same texel, so it restores one spot instead of the path from lastPoint.
    if (restore)
        d->DrawRestoreLine(imageRestore ? texel : lastPoint, texel);
    else if (colours)
        d->DrawLine(lastPoint, texel, cutOutMode, drawOnEmpty, modifyAlpha, a, b, cutoutTreshold);
    else
        d->DrawLine(lastPoint, texel, cutOutMode, drawOnEmpty, modifyAlpha, cutoutTreshold);
    // The next stroke continues from here, whichever line method makes it.
    lastPoint = texel;
    return true;
}

bool Painting3D::LineTo(const Vector3& worldMousePosition) {
    Vector3 texel;
    if (!GetTexelFromWorldPoint(worldMousePosition, texel)) {
        // A miss leaves lastPoint alone and just marks the gap; StrokeTo moves the start on the
        // next hit.
        lastLinePointOutside = true;
        return false;
    }
    return StrokeTo(texel, false, false, false, Color::white(), Color::white());
}

bool Painting3D::LineTo(const Vector3& worldMousePosition, const Color& multiplyColorA,
                        const Color& multiplyColorB) {
    Vector3 texel;
    if (!GetTexelFromWorldPoint(worldMousePosition, texel)) {
        lastLinePointOutside = true;
        return false;
    }
    return StrokeTo(texel, false, false, true, multiplyColorA, multiplyColorB);
}

bool Painting3D::RestoreLineTo(const Vector3& worldMousePosition, bool imageRestore) {
    Vector3 texel;
    if (!GetTexelFromWorldPoint(worldMousePosition, texel)) {
        lastLinePointOutside = true;
        return false;
    }
    return StrokeTo(texel, true, imageRestore, false, Color::white(), Color::white());
}

// Skips the camera and collider, so there is no miss to record; false means there is no drawer.
bool Painting3D::LineToTexel(const Vector3& texel) {
    return StrokeTo(texel, false, false, false, Color::white(), Color::white());
}

bool Painting3D::LineToTexel(const Vector3& texel, const Color& multiplyColorA, const Color& multiplyColorB) {
    return StrokeTo(texel, false, false, true, multiplyColorA, multiplyColorB);
}

void Painting3D::PlaceImage(engine::Texture2DPtr texture, const Vector3& texel, bool cutout, bool useColour,
                            const Color& multiplyColor) {
    NativeTextureDrawer* d = drawer.Get();
    if (!d || !texture)
        return;
    const Vector2 position(texel.x, texel.y);
    // Cutting out wins over a colour, which is then ignored.
    if (cutout)
        d->CutOutImage(position, std::move(texture));
    else if (useColour)
        d->DrawImage(position, std::move(texture), false, modifyAlpha, multiplyColor);
    else
        d->DrawImage(position, std::move(texture), false, modifyAlpha);
}

void Painting3D::ImageAt(engine::Texture2DPtr texture, const Vector3& worldMousePosition) {
    ImageAt(std::move(texture), worldMousePosition, false, false);
}

void Painting3D::ImageAt(engine::Texture2DPtr texture, const Vector3& worldMousePosition, bool cutout,
                         bool centerTexture) {
    Vector3 texel;
    if (!texture || !GetTexelFromWorldPoint(worldMousePosition, texel))
        return;
    // Moves the corner so that the image's middle lands on the point: a 64x32 image at texel (100,
    // 100) is placed at (68, 84).
    if (centerTexture) {
        texel.x -= static_cast<float>(texture->width()) * 0.5f;
        texel.y -= static_cast<float>(texture->height()) * 0.5f;
    }
    // The pointer is moved only now, after the width and height have been read from it.
    PlaceImage(std::move(texture), texel, cutout, false, Color::white());
}

void Painting3D::ImageAtTexel(engine::Texture2DPtr texture, const Vector3& texel) {
    PlaceImage(std::move(texture), texel, false, false, Color::white());
}

void Painting3D::ImageAtTexel(engine::Texture2DPtr texture, const Vector3& texel, bool cutout) {
    PlaceImage(std::move(texture), texel, cutout, false, Color::white());
}

void Painting3D::ImageAtTexel(engine::Texture2DPtr texture, const Vector3& texel,
                              const Color& multiplyColor) {
    PlaceImage(std::move(texture), texel, false, true, multiplyColor);
}

int Painting3D::GetLastAmountClearedPixels() const {
    NativeTextureDrawer* d = drawer.Get();
    return d ? d->GetLastAmountClearedPixels() : 0;
}
