#pragma once
// The scenes of the scene flow that stand in until the menu and the minigames exist:
// a menu with a play button and the developer's minigame buttons, the minigames'
// "backbutton" overlay and the painting scene's entry (the washing and refuelling
// scenes are in content/minigames/); plus the flow's parts of other scenes (the
// loader component on the overlay, the driving scene's controller and back button).
namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace content {

class FlowScenes {
public:
    static constexpr const char* kSplashName = "SplashScreen";
    static constexpr const char* kBackButtonName = "backbutton";
    static constexpr const char* kWashingName = "minigame4washing";
    static constexpr const char* kGasName = "minigame5gas filling";
    static constexpr const char* kPaintingName = "minigame6customization";

    // Adds every scene above to the build, the menu first.
    static void AddToBuild();

    static void BuildSplashScreen();
    static void BuildBackButton();
    static void BuildPainting();

    // The overlay scene "loader" with the scene loader's component beside LoaderSplash.
    static void BuildLoader();
    // Adds TovikBusLoader to the overlay object "loader" of the scene being built.
    static void AddLoaderComponent();

    // For "newdriving3": the controller (with the GUI camera of the on-screen controls)
    // and a touchable back button under that camera, on the layer "DrivingTouchables".
    static engine::GameObject* BuildDrivingGame(engine::Camera* guiCamera);
    static engine::GameObject* BuildDrivingGameBackButton(engine::Camera* guiCamera);
};

}  // namespace content
