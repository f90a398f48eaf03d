#include "game/flow/MenuLinks.h"

#include "engine/io/PlayerPrefs.h"

namespace MenuLinks {

namespace {
bool StoredSwitch(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 1) == 1;
}
}  // namespace

bool FrameworkIsOnScreen() {
    return false;
}

void ReachedIntroScene() {}

void StartingGame() {}

bool SoundEnabled() {
    return StoredSwitch("soundenabled");
}

bool MusicEnabled() {
    return StoredSwitch("musicenabled");
}

}  // namespace MenuLinks
