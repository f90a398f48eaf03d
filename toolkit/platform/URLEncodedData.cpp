/*
 * Writes and reads key=value text. Add appends an escaped pair to fileText; Load cuts its input at
 * & and then at =, and fills the dictionary that TryGetValue searches. Cutting comes before
 * unescaping, so an escaped & or = inside a key or value does not split it.
 */
#include "toolkit/platform/URLEncodedData.h"

#include <vector>

#include "engine/core/Log.h"
#include "framework/deploy/URLEncoder.h"

using Tov::Deploy::Runtime::URLEncoder;

namespace {

// Empty pieces kept.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            // The rest is pushed even when empty, so there is at least one piece: "a=" gives "a"
            // and "".
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

void URLEncodedData::Add(const std::string& key, const std::string& val) {
    if (!first)
        fileText += "&";
    first = false;
    // The key is escaped too: a raw "&" or "=" in it would break the text apart.
    fileText += URLEncoder::EscapeURL(key) + "=" + URLEncoder::EscapeURL(val);
}

bool URLEncodedData::Load(const std::string& data) {
    for (const std::string& piece : SplitAt(data, '&')) {
        const std::vector<std::string> parts = SplitAt(piece, '=');
        const std::string key = parts.size() == 2 ? URLEncoder::UnEscapeURL(parts[0]) : std::string();
        // A piece needs exactly one =: a=1 has two parts, a has one and a=1=2 has three. Keys kept
        // from an earlier Load count as repeats too.
        if (parts.size() != 2 || key.empty() || dictionary.count(key)) {
            // A failed load keeps no half-read pairs.
            engine::Debug::LogError("Url encoded data malformed @ " + piece);
            dictionary.clear();
            return false;
        }
        dictionary.emplace(key, URLEncoder::UnEscapeURL(parts[1]));
    }
    return true;
}

bool URLEncodedData::TryGetValue(const std::string& key, std::string& val) const {
    auto it = dictionary.find(key);
    if (it == dictionary.end()) {
        // A miss empties val, so the caller's old text cannot pass for a result.
        val.clear();
        return false;
    }
    val = it->second;
    return true;
}
