/*
 * Binds the scene effect behaviours to string names in the engine's class registry, with Behaviour
 * given as the base of each. The work sits in one function and nothing here runs during static
 * initialisation, so a type stays unregistered until a caller runs it.
 */
#include "toolkit/effects/ToolkitEffectsClasses.h"

#include "engine/core/ClassRegistry.h"
#include "toolkit/effects/Billboard.h"
#include "toolkit/effects/CameraPortaitModeAdjuster.h"
#include "toolkit/effects/ConstantRotate.h"
#include "toolkit/effects/FPSReadOut.h"
#include "toolkit/effects/GradientPlane.h"
#include "toolkit/effects/HoverMovement.h"
#include "toolkit/effects/OrthoScreenAlign.h"
#include "toolkit/effects/RandomAnimationStartDelay.h"
#include "toolkit/effects/SpriteBillboard.h"
#include "toolkit/effects/SpriteLayerRenderer.h"
#include "toolkit/effects/SpritePropertyAnimator.h"
#include "toolkit/effects/SunSpot.h"

void RegisterToolkitEffectsClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    ClassRegistry::Register<Billboard, Behaviour>("Billboard");
    ClassRegistry::Register<SpriteBillboard, Behaviour>("SpriteBillboard");
    // Each string repeats its type's spelling exactly, this one included. Renaming a type does not
    // change its string, so the two must be edited together.
    ClassRegistry::Register<CameraPortaitModeAdjuster, Behaviour>("CameraPortaitModeAdjuster");
    ClassRegistry::Register<OrthoScreenAlign, Behaviour>("OrthoScreenAlign");
    ClassRegistry::Register<ConstantRotate, Behaviour>("ConstantRotate");
    ClassRegistry::Register<HoverMovement, Behaviour>("HoverMovement");
    ClassRegistry::Register<GradientPlane, Behaviour>("GradientPlane");
    ClassRegistry::Register<FPSReadOut, Behaviour>("FPSReadOut");
    ClassRegistry::Register<RandomAnimationStartDelay, Behaviour>("RandomAnimationStartDelay");
    ClassRegistry::Register<SpritePropertyAnimator, Behaviour>("SpritePropertyAnimator");
    // SunSpot adds no callbacks or fields, but it still needs an entry to be known by name.
    ClassRegistry::Register<SunSpot, Behaviour>("SunSpot");
    ClassRegistry::Register<SpriteLayerRenderer, Behaviour>("SpriteLayerRenderer");
}
