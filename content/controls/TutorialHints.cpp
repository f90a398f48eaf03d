/*
 * Builds two picture objects under the overlay node, each with a two-second clip that moves its
 * picture child, and hands back their TutorialAnimation components. One helper makes the object,
 * the quad and the animation, while the public function makes the clips and supplies the names
 * that tie clip and quad together. Nothing here starts a clip.
 */
#include "content/controls/TutorialHints.h"

#include <string>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Pictures.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/controls/TutorialAnimation.h"

namespace content {

namespace {

using engine::AnimationCurve;
using engine::Vector2;
using engine::Vector3;

constexpr float kDepth = 6.0f;  // behind the controls, in front of the overlay camera

TutorialAnimation* Hint(const char* name, pictures::TexturePtr picture, engine::Transform* overlay, int layer,
                        bool tilt, engine::AnimationClipPtr clip) {
    engine::GameObject* o = engine::GameObject::Create(name, overlay);
    o->SetLayer(layer);
    o->transform()->SetLocalPosition(Vector3(0, 1.6f, kDepth));  // over the road ahead, clear of the bus
    // The quad is named after its parent plus "Picture", and the curves find it by that name:
    // "TutorialDrag" goes with a curve on "TutorialDragPicture". Change one without the other and
    // the clip has nothing to move.
    PictureQuad(std::string(name) + "Picture", std::move(picture), o->transform(), Vector3(0),
                Vector2(2.6f, 2.6f), layer);
    auto* anim = o->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->SetClip(clip);
    anim->AddClip(clip);
    auto* hint = o->AddComponent<TutorialAnimation>();
    hint->isTiltTutorial = tilt;
    return hint;
}

}  // namespace

TutorialHints CreateTutorialHints(engine::Transform* overlay, int layer) {
    TutorialHints out;
    // The hand sweeps left and right over the road view.
    auto drag = engine::AnimationClip::Create("DragHint");
    // The curve ends on its starting value, 0 at 0 s and at 2 s, so a repeat has no jump.
    drag->SetCurve("TutorialDragPicture", "localPosition.x",
                   AnimationCurve::Smooth({{0.0f, 0.0f}, {0.5f, -2.0f}, {1.5f, 2.0f}, {2.0f, 0.0f}}));
    out.drag = Hint("TutorialDrag", pictures::DragHand(), overlay, layer, false, drag);
    // The tablet tilts to both sides.
    auto tilt = engine::AnimationClip::Create("TiltHint");
    tilt->SetCurve("TutorialTiltPicture", "localEulerAngles.z",
                   AnimationCurve::Smooth({{0.0f, 0.0f}, {0.5f, 25.0f}, {1.5f, -25.0f}, {2.0f, 0.0f}}));
    out.tilt = Hint("TutorialTilt", pictures::TiltTablet(), overlay, layer, true, tilt);
    return out;
}

}  // namespace content
