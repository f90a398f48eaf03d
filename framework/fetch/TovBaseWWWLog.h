#pragma once
// The scheduler's log lines, tagged "<color=lime>TovBaseWWWRequester</color>", each ending in a line break.
#include <string>

namespace Tov::Base::WWWSupport::Services {

void WWWLog(const std::string& message);
void WWWLogError(const std::string& message);

}  // namespace Tov::Base::WWWSupport::Services
