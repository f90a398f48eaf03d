/*
 * Passes a touch on to the onTouch subscribers, without the touch data.
 */
#include "game/controls/BusMirror.h"

void BusMirror::Awake() {
    instance = this;
}

void BusMirror::OnTouch(const engine::Value&) {
    onTouch.Raise();
}

void BusMirror::describe(engine::ClassBuilder<BusMirror>& b) {
    b.Handler("OnTouch", &BusMirror::OnTouch);
}
