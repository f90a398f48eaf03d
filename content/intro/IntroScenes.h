#pragma once
// The studio's logo scene "TovikLogo" (its pieces fly together, then the whole logo fades
// out over "Intro"), the plain logo scene "Logo", and the scene "Intro" they lead to.
namespace content {

class IntroScenes {
public:
    static constexpr const char* kTovikLogoName = "TovikLogo";
    static constexpr const char* kLogoName = "Logo";
    static constexpr const char* kIntroName = "Intro";
    static constexpr float kClipLength = 1.5f;

    static void AddToBuild();
    static void BuildTovikLogo();
    static void BuildLogo();
    static void BuildIntro();
};

}  // namespace content
