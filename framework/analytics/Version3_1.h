#pragma once
// Search-ad attribution fields of format version 3.1, named as the parser leaves the keys
// ("iad-keyword" becomes iad_keyword).
#include <string>

namespace Tov::Base::SearchAds {

struct Version3_1 {
    std::string iad_keyword;
    std::string iad_adgroup_id;
    std::string iad_campaign_id;
    std::string iad_lineitem_id;
    std::string iad_campaign_name;
    std::string iad_org_name;
    std::string iad_conversion_date;
    std::string iad_creative_name;
    std::string iad_creative_id;
    std::string iad_click_date;
    std::string iad_attribution;
    std::string iad_adgroup_name;
    std::string iad_lineitem_name;
};

}  // namespace Tov::Base::SearchAds
