#pragma once
// Gallery scenes of toolkit pieces that no game scene carries, one scene each.
namespace content {

struct ToolkitGalleries {
    static constexpr const char* kText = "TextGallery";
    static constexpr const char* kSwipe = "SwipeGallery";
    static constexpr const char* kSteps = "StepGallery";
    static constexpr const char* kEffects = "EffectsGallery";

    static void BuildText();
    static void BuildSwipe();
    static void BuildSteps();
    static void BuildEffects();
    static void AddToBuild();
    static void RegisterClasses();
};

}  // namespace content
