/*
 * Turns the app-group file's text into a list of apps and back. Parsing works through limits on
 * size and nesting, then the shape of the root, the list and its entries, and hands the list over
 * once the last entry has passed. The caller's list is emptied first, so a refusal leaves it empty
 * with the reason in error.
 */
#include "framework/core/appgroup/TovBaseAppGroupJSONData.h"

#include <nlohmann/json.hpp>

namespace Tov::Base::AppGroup {

namespace {
constexpr int kMaxDepth = 8;
}

bool TovBaseAppGroupJSONData::FromJson(std::string_view text, TovBaseAppGroupJSONData& out,
                                       std::string& error) {
    out.appDatas.clear();
    if (text.size() > kMaxBytes) {
        error = "the file is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    int depth = 0;
    bool tooDeep = false;
    nlohmann::json::parser_callback_t limit = [&](int d, nlohmann::json::parse_event_t event,
                                                  nlohmann::json&) {
        if (event == nlohmann::json::parse_event_t::object_start ||
            event == nlohmann::json::parse_event_t::array_start) {
            depth = d;
            // The root object arrives with d 0, the list with 1 and its entries with 2, so
            // well-formed files stay far below the limit.
            if (d > kMaxDepth)
                tooDeep = true;
        }
        return !tooDeep;
    };
    // With exceptions off, a syntax error comes back as a discarded value, which the object test
    // below refuses.
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), limit, false);
    (void)depth;
    // Tested before the root's type, because a parse cut short by the limit also yields no object
    // and would be reported with the wrong reason.
    if (tooDeep) {
        error = "the file nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    if (root.is_discarded() || !root.is_object()) {
        error = "the file is not a JSON object";
        return false;
    }
    auto it = root.find("appDatas");
    // A missing or null list is a valid empty one, not an error.
    if (it == root.end() || it->is_null())
        return true;
    if (!it->is_array()) {
        error = "\"appDatas\" is not a list";
        return false;
    }
    std::vector<TovBaseIOSAppData> apps;
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& entry = (*it)[i];
        if (!entry.is_object()) {
            error = "\"appDatas\"[" + std::to_string(i) + "] is not an object";
            return false;
        }
        TovBaseIOSAppData app;
        for (auto [key, field] :
             {std::pair{"bundleID", &app.bundleID}, std::pair{"dataPath", &app.dataPath}}) {
            auto f = entry.find(key);
            // An absent or null field stays "", whereas a number such as 5 refuses the whole file.
            if (f == entry.end() || f->is_null())
                continue;
            if (!f->is_string()) {
                error = "\"appDatas\"[" + std::to_string(i) + "]." + key + " is not a text";
                return false;
            }
            *field = f->get<std::string>();
        }
        apps.push_back(std::move(app));
    }
    out.appDatas = std::move(apps);
    return true;
}

std::string TovBaseAppGroupJSONData::ToJson() const {
    // Starts as an array so that an empty list is written as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const TovBaseIOSAppData& app : appDatas)
        list.push_back({{"bundleID", app.bundleID}, {"dataPath", app.dataPath}});
    return nlohmann::json{{"appDatas", list}}.dump(4);
}

}  // namespace Tov::Base::AppGroup
