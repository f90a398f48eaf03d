#pragma once
// A video file the player can be given: a name and a file path.
#include <memory>
#include <string>

namespace platform {

struct VideoClip {
    std::string name;
    std::string path;
};
using VideoClipPtr = std::shared_ptr<const VideoClip>;

}  // namespace platform
