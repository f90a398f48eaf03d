/*
 * Copies the fields into a keyed table, leaving out optional settings that are unset, while plain
 * fields go in even at their defaults.
 */
#include "toolkit/TweenParams.h"

engine::TweenArgs TweenParams::ToHash() const {
    engine::TweenArgs hash;
    hash.Set("delay", delay);
    hash.Set("time", time);
    // The default speed of 0 adds no key, so only time is passed.
    if (speed > 0.0f)
        hash.Set("speed", speed);
    hash.Set("easetype", easeType);
    if (onUpdate) {
        hash.Set("onUpdate", *onUpdate);
        hash.Set("onUpdateTarget", engine::Value(onUpdateTarget));
    }
    if (onComplete) {
        hash.Set("onComplete", *onComplete);
        hash.Set("onCompleteTarget", engine::Value(onCompleteTarget));
    }
    if (onCompleteParams)
        hash.Set("oncompleteparams", *onCompleteParams);
    // Both ends or neither: with only from set, the table gets neither key.
    if (from && to) {
        hash.Set("from", *from);
        hash.Set("to", *to);
    }
    if (name)
        hash.Set("name", *name);
    hash.Set("islocal", isLocal);
    hash.Set("amount", amount);
    hash.Set("position", position);
    hash.Set("scale", scale);
    hash.Set("rotation", rotation);
    hash.Set("looptype", loopType);
    return hash;
}
