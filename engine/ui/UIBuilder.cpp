/*
 * Assembles interface objects by creating a GameObject, adding components and setting their
 * fields. Rectangles and labels share one builder, which relies on RectTransform's default centre
 * anchors and pivot.
 */
#include "engine/ui/UIBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// With the default anchors at 0.5, position runs from the centre of the parent's rectangle to the
// new pivot: {0, -50} lies 50 units below the centre.
RectTransform* UIBuilder::Rect(const std::string& name, Transform* parent, const Vector2& position,
                               const Vector2& size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* UIBuilder::Stretched(const std::string& name, Transform* parent) {
    RectTransform* rt = Rect(name, parent, {0, 0}, {0, 0});
    // With a size delta of zero, anchors at 0 and 1 make the size exactly the parent's, and it
    // keeps following when the parent is resized.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    return rt;
}

Text* UIBuilder::Label(const std::string& name, Transform* parent, const Vector2& position,
                       const Vector2& size, int fontSize, const Color& color) {
    // The size also limits the line width, as Text wraps by default: longer text breaks into
    // centred lines.
    auto* text = Rect(name, parent, position, size)->gameObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->SetColor(color);
    text->raycastTarget = false;
    return text;
}

GameObject* UIBuilder::OverlayCanvas(const std::string& name, int sortingOrder) {
    auto* root = GameObject::Create(name);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1024, 768};
    scaler->matchWidthOrHeight = 0.5f;
    return root;
}

void UIBuilder::EnsureEventSystem(Transform* parent) {
    // An event system that is already current is kept, and parent is then unused.
    if (!EventSystem::current())
        GameObject::Create("EventSystem", parent)->AddComponent<EventSystem>();
}

}  // namespace engine
