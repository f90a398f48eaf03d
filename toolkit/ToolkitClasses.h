#pragma once

namespace toolkit {

// Registers every component class of the toolkit and the resets of their class-wide
// state; each area keeps its own register function, called from here.
void RegisterToolkitClasses();

}  // namespace toolkit
