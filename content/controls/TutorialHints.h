#pragma once
// The two steering hints of the driving scene on the overlay, in the middle of the view:
// a hand that drags to both sides (drag steering) and a tablet that tilts (tilt
// steering). Each carries a TutorialAnimation and its looping clip.
namespace engine {
class Transform;
}
class TutorialAnimation;

namespace content {

struct TutorialHints {
    TutorialAnimation* drag = nullptr;
    TutorialAnimation* tilt = nullptr;
};

TutorialHints CreateTutorialHints(engine::Transform* overlay, int layer);

}  // namespace content
