#pragma once
// A bus face in simple geometry: two eyeballs with pupils, a mouth, the face's clip
// player with every mood's clip and transitions (made in code), its BusFace and BusEyes.
#include "engine/math/Math.h"

namespace engine {
class Animation;
class GameObject;
class Transform;
}  // namespace engine
class BusEyes;
class BusFace;

namespace content {

struct BusFaceLayout {
    engine::Vector3 position = engine::Vector3(0, 1.9f, 4.15f);  // on the bus's front, in its frame
    float eyeSpacing = 0.55f;                                    // from the centre line to each eye
    float eyeSize = 0.4f;
    float mouthDrop = 0.7f;          // below the eyes
    float eyesAngleLimit = 25.0f;    // degrees
};

struct BusFaceParts {
    engine::GameObject* root = nullptr;
    engine::Animation* animation = nullptr;
    BusFace* face = nullptr;
    BusEyes* eyes = nullptr;
    engine::Transform* mouth = nullptr;
};

// Builds the face under `parent` (none: at the scene's root), facing the parent's +Z.
// The face starts idle (the default clip is "idle").
BusFaceParts BuildBusFace(engine::Transform* parent, const BusFaceLayout& layout = {});

}  // namespace content
