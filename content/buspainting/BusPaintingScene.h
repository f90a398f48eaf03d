#pragma once
// The bus-painting minigame "minigame6customization": the poster of the unfolded bus
// body with its tear-off corner and magnet, five pots (four colours and the eraser),
// the end button, the 3D bus to spin and the effects of the finale.
#include "engine/render/Texture2D.h"

namespace content {

class BusPaintingScene {
public:
    static constexpr const char* kName = "minigame6customization";
    static constexpr int kPosterWidth = 512;
    static constexpr int kPosterHeight = 256;

    static void Build();

    // The unpainted poster, its outline overlay and a round brush (made in code).
    static engine::Texture2DPtr MakePoster();
    static engine::Texture2DPtr MakeLineup();
    static engine::Texture2DPtr MakeBrush(const engine::Color& color, int size);
};

}  // namespace content
