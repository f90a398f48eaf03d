#pragma once

namespace Tov::Base {
// The task manager and the thread manager.
void RegisterFrameworkTaskClasses();
}  // namespace Tov::Base
