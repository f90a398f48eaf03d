#pragma once
// Small builders for user interfaces made in code (the packaged templates).
#include <string>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class RectTransform;
class Text;
class Transform;

class UIBuilder {
public:
    // A new object with a rectangle of that size at that anchored position.
    static RectTransform* Rect(const std::string& name, Transform* parent, const Vector2& position,
                               const Vector2& size);
    // A rectangle that fills its parent.
    static RectTransform* Stretched(const std::string& name, Transform* parent);
    // Centred text that lets clicks through to what lies under it.
    static Text* Label(const std::string& name, Transform* parent, const Vector2& position,
                       const Vector2& size, int fontSize, const Color& color);
    // The root of an overlay canvas scaled from 1024x768, above canvases of lower order.
    static GameObject* OverlayCanvas(const std::string& name, int sortingOrder);
    // Buttons need an event system; a scene with a user interface brings its own.
    static void EnsureEventSystem(Transform* parent);
};

}  // namespace engine
