#pragma once
// The service-building minigames' scenes and templates, added to the build in one place.
namespace content {

class MinigameScenes {
public:
    // Registers the content classes they use, their templates and their scenes.
    static void AddToBuild();
};

}  // namespace content
