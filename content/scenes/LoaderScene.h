#pragma once
// The scene-change overlay "loader": one object with LoaderSplash, the overlay clip
// and its atlas loader, and the children "buscamera" (switched off by the overlay),
// "overlaycamera" (draws the overlay on top), "whitebackground" and "Sprite" (the
// bus logo). The clip slides the white cover down, holds at OnAnimatedIn while the
// bus pops in and the scenes change, then drives the bus off and slides the cover away
// before OnAnimatedOut.
#include "engine/sprite2d/SpriteCollection.h"

namespace content {

class LoaderScene {
public:
    static constexpr const char* kName = "loader";
    static constexpr const char* kClipName = "loader";
    static constexpr float kAnimatedInTime = 0.4f;
    static constexpr float kAnimatedOutTime = 1.2f;

    static void Build();
    // The overlay's sprite collection "LoaderSprites", read once per process (an asset:
    // its atlas stays loaded as a permanent collection); null when the description is missing.
    static engine::SpriteCollectionPtr Sprites();
};

}  // namespace content
