#pragma once
// What a backend draws for the user interface: per root canvas, back to front, its
// quads in screen pixels. Built by UISystem::BuildDrawLists() (see UISystem.h).
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Graphic;

struct UIDrawItem {
    Texture2DPtr texture;  // null: a plain colour quad
    // Vertex colour: the graphic's colour times its cross-fade colour, alpha times the
    // canvas groups' alpha. Texture texels are multiplied by it.
    Color color;
    // Corners in screen pixels (origin bottom left) and their texture coordinates, in
    // the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> screen{};
    std::array<Vector2, 4> uv{};
    Rect screenRect;  // axis-aligned bounds of the corners
    Ref<Graphic> graphic;
};

struct UICanvasDrawList {
    Ref<Canvas> canvas;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // ScreenSpaceCamera / WorldSpace: the camera the canvas is seen through (draw the
    // list after that camera's scene, clipped to its pixel rect); null for overlays.
    Ref<Camera> camera;
    int sortingOrder = 0;
    std::vector<UIDrawItem> items;  // back to front
};

}  // namespace engine
