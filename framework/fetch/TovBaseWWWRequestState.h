/*
 * The states a request record moves through; its methods test them before acting.
 */
#pragma once

namespace Tov::Base::WWWSupport::Services {

enum class TovBaseWWWRequestState {
    None = 0,
    Pending = 1,
    Running = 2,
    Completed = 3,
    Cancelled = 4,
    Timeout = 5
};

}  // namespace Tov::Base::WWWSupport::Services
