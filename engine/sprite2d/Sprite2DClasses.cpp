/*
 * Makes the sprite module's components known to the class registry and hooks its shared settings
 * into the reset list.
 */
#include "engine/sprite2d/Sprite2DClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "engine/sprite2d/AnimatedSprite.h"
#include "engine/sprite2d/PixelPerfect.h"
#include "engine/sprite2d/Sprite.h"
#include "engine/sprite2d/TextMesh.h"

namespace engine {

void RegisterSprite2DClasses() {
    ClassRegistry::Register<Sprite, Behaviour>("Sprite");
    ClassRegistry::Register<AnimatedSprite, Sprite>("AnimatedSprite");
    ClassRegistry::Register<TextMesh, Behaviour>("TextMesh");
    // The registrations above run on each call, but the flag lets the reset be added once, so
    // repeated calls do not pile up copies of it.
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        ResetRegistry::Add([] { PixelPerfect::Clear(); });
    }
}

}  // namespace engine
