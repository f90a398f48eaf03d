/*
 * Enters the tween manager, the motion types and the two testing components in the engine's class
 * registry, each with its base class and a name equal to its C++ name. One call to the function
 * covers the whole library.
 */
#include "framework/tween/TweenClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/tween/TovTweenMoveMotion.h"
#include "framework/tween/TovTweenObjManager.h"
#include "framework/tween/TovTweenRectTransformTesting.h"
#include "framework/tween/TovTweenRotateMotion.h"
#include "framework/tween/TovTweenScaleMotion.h"
#include "framework/tween/TovTweenShakeMotion.h"
#include "framework/tween/TovTweenTransformTesting.h"

namespace Tov::Base::Tween {

void RegisterFrameworkTweenClasses() {
    using engine::ClassRegistry;
    ClassRegistry::Register<TovTweenObjManager, engine::Behaviour>("TovTweenObjManager");
    // Must stay ahead of the four motions below, which name it as their base. A new motion type
    // belongs after this line, with TovTweenMotion and not Behaviour as its base.
    ClassRegistry::Register<TovTweenMotion, engine::Behaviour>("TovTweenMotion");
    ClassRegistry::Register<TovTweenMoveMotion, TovTweenMotion>("TovTweenMoveMotion");
    ClassRegistry::Register<TovTweenScaleMotion, TovTweenMotion>("TovTweenScaleMotion");
    ClassRegistry::Register<TovTweenRotateMotion, TovTweenMotion>("TovTweenRotateMotion");
    ClassRegistry::Register<TovTweenShakeMotion, TovTweenMotion>("TovTweenShakeMotion");
    ClassRegistry::Register<TovTweenTransformTesting, engine::Behaviour>("TovTweenTransformTesting");
    ClassRegistry::Register<TovTweenRectTransformTesting, engine::Behaviour>("TovTweenRectTransformTesting");
}

}  // namespace Tov::Base::Tween
