#pragma once
// The pictures of the on-screen controls and of the menu, drawn in code. Each has a dark
// outline and a light inner edge, so that it stands out on sky, road, grass and the
// yellow dashboard alike. Made once per process and shared.
#include <memory>

namespace engine {
class Texture2D;
}

namespace content::pictures {

using TexturePtr = std::shared_ptr<engine::Texture2D>;

// Menu.
TexturePtr PlayButton();  // a green round button with a white "play" triangle
TexturePtr LogoPanel();   // the logo's banner (the title is a text over it)

// Driving controls.
TexturePtr Brake();          // a red stop octagon with a white bar
TexturePtr Horn();           // a dark blue round button with a white horn and sound waves
TexturePtr CameraSwitch();   // a camera with two turning arrows
TexturePtr Wiper(bool on);   // a windscreen with its blade; bright when on, grey when off
TexturePtr Back();           // a round button with a white arrow pointing left
TexturePtr LeverPanel();     // the lever's slot: a dark panel with a green arrow up and a red stop mark
TexturePtr SteeringWheel();  // rim, three spokes and the hub, seen from the driver's seat

TexturePtr Radio();   // a radio's front: speaker, a note and the tuning dial
TexturePtr Mirror();  // a rear-view mirror: dark frame, light glass with a glint

// Steering hints.
TexturePtr DragHand();    // a pointing hand with arrows to both sides
TexturePtr TiltTablet();  // a tablet held level with turning arrows

}  // namespace content::pictures
