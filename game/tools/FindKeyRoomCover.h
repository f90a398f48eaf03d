#pragma once
// The animated cover of a room: shows, pauses at "OnCoverShown", and on HideCover runs on
// to "OnCoverHidden"; tells its listeners both.
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Sprite;
class Transform;
}  // namespace engine
class FindKeyLightCircle;

class FindKeyRoomCover : public DispatchingBehaviour {
public:
    engine::Ref<FindKeyLightCircle> lightCircle;
    engine::Ref<engine::Transform> roomCoverSprite;
    engine::Ref<engine::Sprite> _whiteBoard;
    bool isCoverVisible = false;

    void ShowCover();
    void HideCover();
    void OnCoverShown();
    void OnCoverHidden();

    void Start() override;
    static void describe(engine::ClassBuilder<FindKeyRoomCover>& b);
};
