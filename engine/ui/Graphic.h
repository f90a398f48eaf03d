#pragma once
// Base of what a canvas draws and pointers hit: colour, raycast target, cross-fades.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget = true;

    CanvasRenderer& canvasRenderer() { return renderer_; }
    const CanvasRenderer& canvasRenderer() const { return renderer_; }

    // Fade the canvas renderer's colour (RGB and / or alpha) to the target over
    // duration seconds of scaled time (unscaled with ignoreTimeScale). A duration of 0,
    // or an inactive object, sets it at once. A new fade replaces a running one.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return fading_; }

    RectTransform* rectTransform() const;
    // The root canvas above (or on) this object, or null.
    Canvas* canvas() const;

    // Whether a pointer at this screen point hits the graphic (inside its rectangle).
    virtual bool Raycast(const Vector2& screenPoint, Camera* eventCamera) const;
    // Appends the quads of this graphic; toScreen maps world points to screen pixels.
    struct DrawContext {
        Camera* camera = nullptr;  // null: world units are pixels
        float groupAlpha = 1;
        Vector2 ToScreen(const Vector3& world) const;
    };
    virtual void PopulateDrawItems(const DrawContext& context, std::vector<UIDrawItem>& out) const;

    void Update() override;

protected:
    // The colour quads are drawn with.
    Color DrawColor(const DrawContext& context) const;
    // Appends one quad over the given local rectangle.
    void AddQuad(const DrawContext& context, const Rect& local, const Rect& uv, Texture2DPtr texture,
                 std::vector<UIDrawItem>& out) const;

private:
    void AdvanceFade(float dt);

    Color color_ = Color::white();
    CanvasRenderer renderer_;
    bool fading_ = false;
    bool fadeUnscaled_ = false;
    bool fadeAlpha_ = true, fadeRGB_ = true;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    Color fadeFrom_, fadeTo_;
};

}  // namespace engine
