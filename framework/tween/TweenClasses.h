#pragma once

namespace Tov::Base::Tween {

// Registers the tween library's component classes (bases first).
void RegisterFrameworkTweenClasses();

}  // namespace Tov::Base::Tween
