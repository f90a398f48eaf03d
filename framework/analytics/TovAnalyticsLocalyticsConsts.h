#pragma once
// Attribute values of Localytics events.
namespace Tov::Base {

class TovAnalyticsLocalyticsConsts {
public:
    static constexpr const char* NO_VALUE_SET = "No Value Set";
    static constexpr const char* TRUE = "TRUE";
    static constexpr const char* FALSE = "FALSE";
    static constexpr const char* CLOSE = "CLOSE";
};

}  // namespace Tov::Base
