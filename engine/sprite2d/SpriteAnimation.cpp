/*
 * Stores animation clips in a growing list and finds them by index or name; a clip's id is its
 * position in that list.
 */
#include "engine/sprite2d/SpriteAnimation.h"

namespace engine {

// Each frame gets the same collection and no event info. Appending may move the clips in memory,
// so pointers from the getters must not be kept across a call.
int SpriteAnimation::AddClip(const std::string& name, const SpriteCollectionPtr& collection,
                             const std::vector<int>& spriteIds, float fps,
                             SpriteAnimationClip::WrapMode wrap) {
    SpriteAnimationClip clip;
    clip.name = name;
    clip.fps = fps;
    clip.wrapMode = wrap;
    for (int id : spriteIds) {
        SpriteAnimationFrame f;
        f.collection = collection;
        f.spriteId = id;
        clip.frames.push_back(std::move(f));
    }
    clips.push_back(std::move(clip));
    return static_cast<int>(clips.size()) - 1;
}

const SpriteAnimationClip* SpriteAnimation::GetClipByName(const std::string& name) const {
    int id = GetClipIdByName(name);
    return id < 0 ? nullptr : &clips[id];
}

// Searches from the front, so of two clips with the same name the earlier one is found.
int SpriteAnimation::GetClipIdByName(const std::string& name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const SpriteAnimationClip* SpriteAnimation::GetClipById(int id) const {
    return id >= 0 && id < static_cast<int>(clips.size()) ? &clips[id] : nullptr;
}

}  // namespace engine
