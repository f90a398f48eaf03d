#pragma once
// The build's first scene "TovStarter": the starter, the studio intro (video and static
// logo), the full-screen background that fades out on release, and the event system.
#include <string>

namespace content {

class StarterScene {
public:
    static constexpr const char* kName = "TovStarter";
    // Camera layer of the video picture, seen by the video camera only.
    static constexpr int kVideoLayer = 30;

    static void Build();
    // The generated intro clip of a language ("english", "chinese").
    static std::string IntroClipPath(const std::string& language);
};

}  // namespace content
