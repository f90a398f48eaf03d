/*
 * A stroke begins with MoveTo or MoveToTexel and grows with the line methods, each continuing from
 * where the last one ended. World-space methods need a camera and a collider and may miss the
 * mesh; the texel methods skip that lookup. The drawing switches are plain fields read at call
 * time, so they have to be set before the call they should affect.
 */
#pragma once
// Paints on a 3D mesh: maps world points through a camera and the object's own
// collider to texture coordinates, and from there to texels of the drawer's target.
// Whenever its material shows a picture other than the drawer's target, it copies that
// picture into a new target and shows the target one frame later.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include "engine/render/Camera.h"
class LineDrawing;
class NativeTextureDrawer;

class Painting3D : public engine::Behaviour {
public:
    bool cutOutMode = false;
    bool drawOnEmpty = false;
    bool modifyAlpha = false;
    engine::Ref<engine::Camera> overrideCamera;
    engine::Ref<NativeTextureDrawer> drawer;
    engine::Texture2DPtr stamp;
    // The stamp last handed to the drawer; Update sends `stamp` again when the two differ.
    engine::Texture2DPtr oldStamp;
    // The picture most recently copied from the material.
    engine::Texture2DPtr oldTexture;
    engine::Vector3 lastPoint{0};
    // Starts true, so a first line without a MoveTo begins at its own texel and not at lastPoint's
    // zero.
    bool lastLinePointOutside = true;
    int linePixelInterval = 7;
    // Set while a copied picture waits for the material to switch to the drawer's target, null
    // otherwise.
    engine::Texture2DPtr switchToNativeTextureFor;
    bool enableRestoring = false;
    // When set, GetMaterial returns it without looking at a renderer.
    engine::MaterialPtr overrideMaterial;
    int cutoutTreshold = 0;
    engine::Ref<LineDrawing> lineDrawing;
    // Start looks one up on the object only if this is empty.
    engine::Ref<engine::Renderer> rendererToUse;

    void MoveTo(const engine::Vector3& worldMousePosition);
    void MoveToTexel(const engine::Vector3& texel);
    // False when the point misses the mesh or there is no drawer.
    bool LineTo(const engine::Vector3& worldMousePosition);
    bool LineTo(const engine::Vector3& worldMousePosition, const engine::Color& multiplyColorA,
                const engine::Color& multiplyColorB);
    bool RestoreLineTo(const engine::Vector3& worldMousePosition, bool imageRestore = false);
    bool LineToTexel(const engine::Vector3& texel);
    bool LineToTexel(const engine::Vector3& texel, const engine::Color& multiplyColorA,
                     const engine::Color& multiplyColorB);
    void ImageAt(engine::Texture2DPtr texture, const engine::Vector3& worldMousePosition);
    void ImageAt(engine::Texture2DPtr texture, const engine::Vector3& worldMousePosition, bool cutout,
                 bool centerTexture);
    void ImageAtTexel(engine::Texture2DPtr texture, const engine::Vector3& texel);
    void ImageAtTexel(engine::Texture2DPtr texture, const engine::Vector3& texel, bool cutout);
    void ImageAtTexel(engine::Texture2DPtr texture, const engine::Vector3& texel,
                      const engine::Color& multiplyColor);
    int GetLastAmountClearedPixels() const;
    // On false, texelPosition is left unchanged.
    bool GetTexelFromWorldPoint(const engine::Vector3& worldPosition, engine::Vector3& texelPosition) const;
    engine::MaterialPtr GetMaterial() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<Painting3D>&) {}

private:
    bool StrokeTo(const engine::Vector3& texel, bool restore, bool imageRestore, bool colours,
                  const engine::Color& a, const engine::Color& b);
    void PlaceImage(engine::Texture2DPtr texture, const engine::Vector3& texel, bool cutout, bool useColour,
                    const engine::Color& multiplyColor);
    void OnDrawerNewTexture(NativeTextureDrawer* drawer);
};
