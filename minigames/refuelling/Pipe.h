#pragma once
// The petrol pump's hose: plugs in, lets fuel run, closes and unplugs through its clips.
#include <string>

#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Animation;
}

class Pipe : public DispatchingBehaviour {
public:
    // Plays "pipe_in"; the clip's length in seconds (0 without it).
    float ConnectUp();
    void Filling();
    void StopFilling();
    void Dispose();
    const std::string& currentClip() const { return current_; }

    static void describe(engine::ClassBuilder<Pipe>&) {}

private:
    engine::Animation* Player() const;
    float PlayClip(const std::string& name);
    std::string current_;
};
