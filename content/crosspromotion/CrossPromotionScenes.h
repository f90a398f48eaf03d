#pragma once
// The cross-promotion module's scenes: "CPMain" (manager and camera) and one scene per
// page ("CPAboutUs", "CPSettings", "CPPromo", "CPNews"), added on top of the menu.
namespace content {

class CrossPromotionScenes {
public:
    // The template the parents page copies for each social link.
    static constexpr const char* kSocialButtonTemplate = "CPAboutUsSocialMediaButton";

    static void AddToBuild();
    static void BuildMain();
    static void BuildAboutUs();
    static void BuildSettings();
    static void BuildPromo();
    static void BuildNews();
};

}  // namespace content
