/*
 * Turns the cache registry into JSON text and back. Reading fills a separate collection and hands
 * it over only once the whole text has passed, while writing tests each name by itself. Times go
 * through ParseCacheTime and FormatCacheTime, so both directions share one text form.
 */
#include "framework/cache/TovBaseCacherRegistrySerializer.h"

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace Tov::Base::Caching::Services {

namespace {
// With its default error handler dump() throws on invalid UTF-8, so a trial dump of the name alone
// gives the answer.
bool Writable(const std::string& name) {
    try {
        (void)nlohmann::json(name).dump();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

bool TovBaseCacherRegistrySerializer::FromJson(const std::string& text, RegistryCollection& out) const {
    RegistryCollection loaded;
    // Checked before parsing, so text nested too deeply is refused before a tree is built from it.
    if (!engine::Json::NestingWithin(text))
        return false;
    try {
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);  // keeps registry order
        if (!doc.is_object())
            return false;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (!it.value().is_object())
                return false;
            FileTimes files;
            for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                CacheTime t;
                if (!f.value().is_string() || !ParseCacheTime(f.value().get<std::string>(), t))
                    return false;
                files.emplace_back(f.key(), t);
            }
            loaded.emplace_back(it.key(), std::move(files));
        }
    } catch (const std::exception&) {
        return false;
    }
    out = std::move(loaded);
    return true;
}

bool TovBaseCacherRegistrySerializer::ToJson(const RegistryCollection& registry, std::string& text) const {
    try {
        nlohmann::ordered_json doc = nlohmann::ordered_json::object();
        for (auto& [key, files] : registry) {
            // A name JSON cannot hold (not UTF-8) is left out, so it never stops the whole save.
            if (!Writable(key))
                continue;
            nlohmann::ordered_json member = nlohmann::ordered_json::object();
            for (auto& [name, time] : files)
                if (Writable(name))
                    member[name] = FormatCacheTime(time);
            // If a key occurs twice in the registry, operator[] finds the first member: it keeps
            // its place but takes the later file list.
            doc[key] = std::move(member);
        }
        text = doc.dump(4);
    } catch (const std::exception&) {
        return false;  // e.g. a name that is not valid UTF-8
    }
    return true;
}

}  // namespace Tov::Base::Caching::Services
