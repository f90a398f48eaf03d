/*
 * Turns attribution JSON into a record in three steps: it normalises the text, rejects what cannot
 * be an attribution, then copies the known fields into a member that lives as long as the parser.
 * Every rejection happens before that member is touched, so a failed parse leaves the previous
 * record intact.
 */
#include "framework/analytics/SearchAdsDataParser.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonFieldReader.h"
#include "framework/core/TovLogger.h"

namespace Tov::Base::SearchAds {

std::optional<SearchAdsData> SearchAdsDataParser::ConvertSearchAdsJSONDataToSearchAdsData(
    const std::string& jsonData) {
    std::string text = jsonData;
    // The replacement covers values as well as keys: {"Version3.1":{"iad-keyword":"a-b"}} becomes
    // {"Version3_1":{"iad_keyword":"a_b"}}.
    std::replace(text.begin(), text.end(), '-', '_');
    std::replace(text.begin(), text.end(), '.', '_');
    TovLogger::Log(text);
    // This is a plain text search made before parsing, so the name may occur anywhere, not just as
    // a key of the root object.
    if (text.find("Version3_1") == std::string::npos)
        return std::nullopt;

    engine::JsonValue root;
    std::string error;
    if (!engine::Json::Parse(text, root, &error)) {
        TovLogger::Log(error);
        return std::nullopt;
    }
    if (!root.is_object()) {
        TovLogger::Log(std::string("attribution is a JSON ") + engine::Json::TypeName(root) +
                       ", not an object");
        return std::nullopt;
    }
    // Type errors only leave a field as it was; they do not fail the parse.
    engine::JsonFieldReader reader(root);
    reader.Object("Version3_1", [this](engine::JsonFieldReader& v) {
        Version3_1& f = searchAdsData_.Version3_1;
        v.Read("iad_keyword", f.iad_keyword)
            .Read("iad_adgroup_id", f.iad_adgroup_id)
            .Read("iad_campaign_id", f.iad_campaign_id)
            .Read("iad_lineitem_id", f.iad_lineitem_id)
            .Read("iad_campaign_name", f.iad_campaign_name)
            .Read("iad_org_name", f.iad_org_name)
            .Read("iad_conversion_date", f.iad_conversion_date)
            .Read("iad_creative_name", f.iad_creative_name)
            .Read("iad_creative_id", f.iad_creative_id)
            .Read("iad_click_date", f.iad_click_date)
            .Read("iad_attribution", f.iad_attribution)
            .Read("iad_adgroup_name", f.iad_adgroup_name)
            .Read("iad_lineitem_name", f.iad_lineitem_name);
    });
    // Returns a copy, so a later parse does not alter a record already handed out.
    return searchAdsData_;
}

}  // namespace Tov::Base::SearchAds
