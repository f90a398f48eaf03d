/*
 * Gives a UI element its hit test, its quads for drawing and its colour fades. AddQuad transforms
 * a local rectangle to screen corners and appends an item tinted by DrawColor. Fades act on the
 * renderer's multiplier, not on the graphic's own colour: CrossFadeColor stores the start, target
 * and channels, and Update advances them each frame. One set of fade fields is shared, so a new
 * fade replaces the running one.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

// Returns the root canvas even when a nested one is nearer, or null outside any canvas.
Canvas* Graphic::canvas() const {
    Canvas* c = GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}

bool Graphic::Raycast(const Vector2& screenPoint, Camera* eventCamera) const {
    RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

// Without a camera, world units already are screen pixels, so x and y pass straight through.
Vector2 Graphic::DrawContext::ToScreen(const Vector3& world) const {
    if (!camera)
        return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// The graphic's colour, the fade multiplier and the group alpha multiply: alphas of 0.5, 0.5 and 1
// draw at 0.25.
Color Graphic::DrawColor(const DrawContext& context) const {
    Color c = color_ * renderer_.GetColor();
    c.a *= context.groupAlpha;
    return c;
}

void Graphic::AddQuad(const DrawContext& context, const Rect& local, const Rect& uv, Texture2DPtr texture,
                      std::vector<UIDrawItem>& out) const {
    Transform* t = transform();
    UIDrawItem item;
    item.texture = std::move(texture);
    item.color = DrawColor(context);
    // Corner order is bottom left, top left, top right, bottom right; the uv list below must keep
    // the same order or the texture is twisted.
    const Vector3 corners[4] = {{local.xMin(), local.yMin(), 0},
                                {local.xMin(), local.yMax(), 0},
                                {local.xMax(), local.yMax(), 0},
                                {local.xMax(), local.yMin(), 0}};
    Vector2 lo(0, 0), hi(0, 0);
    for (int i = 0; i < 4; ++i) {
        item.screen[i] = context.ToScreen(t->TransformPoint(corners[i]));
        // The first corner seeds both bounds, otherwise the initial (0, 0) would be included in
        // them. A rotated quad gets the upright box around it.
        lo = i == 0 ? item.screen[i] : glm::min(lo, item.screen[i]);
        hi = i == 0 ? item.screen[i] : glm::max(hi, item.screen[i]);
    }
    item.screenRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    item.uv = {Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMin(), uv.yMax()), Vector2(uv.xMax(), uv.yMax()),
               Vector2(uv.xMax(), uv.yMin())};
    item.graphic = Ref<Graphic>(const_cast<Graphic*>(this));
    out.push_back(std::move(item));
}

// Draws nothing by default.
void Graphic::PopulateDrawItems(const DrawContext&, std::vector<UIDrawItem>&) const {}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    if (!useRGB && !useAlpha)
        return;
    // Starts from the multiplier as it is now, so replacing a fade midway causes no jump. Channels
    // left out keep their current value as target.
    Color from = renderer_.GetColor();
    Color to = target;
    if (!useRGB)
        to.r = from.r, to.g = from.g, to.b = from.b;
    if (!useAlpha)
        to.a = from.a;
    if (from == to) {
        fading_ = false;
        return;
    }
    GameObject* go = gameObject();
    // Sets the target at once. This also guarantees that AdvanceFade divides by a positive
    // duration.
    if (!(duration > 0) || !go || !go->activeInHierarchy()) {
        renderer_.SetColor(to);
        fading_ = false;
        return;
    }
    fading_ = true;
    fadeUnscaled_ = ignoreTimeScale;
    fadeAlpha_ = useAlpha;
    fadeRGB_ = useRGB;
    fadeElapsed_ = 0;
    fadeDuration_ = duration;
    fadeFrom_ = from;
    fadeTo_ = to;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color c = renderer_.GetColor();
    c.a = alpha;
    CrossFadeColor(c, duration, ignoreTimeScale, true, false);
}

void Graphic::AdvanceFade(float dt) {
    if (!fading_)
        return;
    fadeElapsed_ += dt;
    // Clamped so that a long frame lands exactly on the target. After 0.125 of 0.5 seconds k is
    // 0.25, and an alpha going from 1 to 0 stands at 0.75.
    float k = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    // Begins with the current colour and replaces just the fading channels, so changes made
    // elsewhere to the others are kept.
    Color c = renderer_.GetColor();
    Color lerped = Color::Lerp(fadeFrom_, fadeTo_, k);
    if (fadeRGB_)
        c.r = lerped.r, c.g = lerped.g, c.b = lerped.b;
    if (fadeAlpha_)
        c.a = lerped.a;
    renderer_.SetColor(c);
    if (k >= 1)
        fading_ = false;
}

void Graphic::Update() {
    AdvanceFade(fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
