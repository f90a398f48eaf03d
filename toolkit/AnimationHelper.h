#pragma once
// Speed, time or fraction set on every clip state of an object's clip-animation player.
#include <string>

namespace engine {
class Animation;
}

class AnimationHelper {
public:
    static void SetPlaySpeed(engine::Animation* animation, float speed);
    static void SetPlaySpeed(engine::Animation* animation, float speed, const std::string& animationName);
    // notAnimationName: every state except the named one gets the speed.
    static void SetPlaySpeed(engine::Animation* animation, float speed, const std::string& animationName,
                             bool notAnimationName);

    // These pose the object at once and stop (the player keeps the pose).
    static void SetToTime(engine::Animation* animation, float time);
    static void SetToPercentage(engine::Animation* animation, float percentage);
    static void SetToEnd(engine::Animation* animation);

    // These pose the object at once and keep playing.
    static void SetToPercentageAndPlay(engine::Animation* animation, float percentage);
    static void SetToPercentageAndPlay(engine::Animation* animation, float percentage, float speed);
    static void SetToTimeAndPlay(engine::Animation* animation, float time);
};
