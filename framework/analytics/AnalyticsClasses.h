#pragma once

namespace Tov::Base {

void RegisterFrameworkAnalyticsClasses();

}  // namespace Tov::Base
