#pragma once
// A library of sprite animation clips (an asset shared by animated sprites).
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite2d/SpriteCollection.h"

namespace engine {

struct SpriteAnimationFrame {
    SpriteCollectionPtr collection;  // null: the animated sprite's own collection
    int spriteId = 0;
    // When not empty, animationEventTriggered is raised as the frame is reached.
    std::string eventInfo;
    int eventInt = 0;
    float eventFloat = 0;
};

struct SpriteAnimationClip {
    // Loop: 0..n-1 again and again. Once: 0..n-1, then stops on the last frame and
    // reports completion. PingPong: 0..n-1..1 again and again.
    enum class WrapMode { Loop, Once, PingPong };

    std::string name;
    float fps = 30;
    std::vector<SpriteAnimationFrame> frames;
    WrapMode wrapMode = WrapMode::Loop;

    bool empty() const { return frames.empty(); }
    float length() const { return fps > 0 ? static_cast<float>(frames.size()) / fps : 0.0f; }
};

class SpriteAnimation {
public:
    static std::shared_ptr<SpriteAnimation> Create() { return std::make_shared<SpriteAnimation>(); }

    std::vector<SpriteAnimationClip> clips;

    // Adds a clip of consecutive sprite ids of one collection; returns its index.
    int AddClip(const std::string& name, const SpriteCollectionPtr& collection,
                const std::vector<int>& spriteIds, float fps, SpriteAnimationClip::WrapMode wrap);
    // Null when there is none.
    const SpriteAnimationClip* GetClipByName(const std::string& name) const;
    int GetClipIdByName(const std::string& name) const;  // -1 when missing
    const SpriteAnimationClip* GetClipById(int id) const;
};

using SpriteAnimationPtr = std::shared_ptr<SpriteAnimation>;

}  // namespace engine
