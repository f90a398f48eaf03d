/*
 * Reads and writes key=value texts over an ordered list of pairs. Load splits on "&" and then "=",
 * unescapes each value and appends the pair; ToString walks the list in order and escapes the
 * values again. Lookups are linear, and Set and Load both keep a key from appearing twice.
 */
#include "framework/deploy/URLEncoder.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/io/Http.h"

namespace Tov::Deploy::Runtime {

namespace {

// Gives at least one part and keeps empty ones: "a=" becomes "a" and "", and "a=b=c" becomes three
// parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

void URLEncoder::Set(const std::string& key, const std::string& val) {
    for (auto& entry : _dictionary) {
        if (entry.first == key) {
            entry.second = val;
            return;
        }
    }
    _dictionary.emplace_back(key, val);
}

bool URLEncoder::TryGetValue(const std::string& key, std::string& val) const {
    for (const auto& entry : _dictionary) {
        if (entry.first == key) {
            val = entry.second;
            return true;
        }
    }
    // On a miss the output is emptied, so a caller's earlier value does not survive.
    val.clear();
    return false;
}

bool URLEncoder::Load(const std::string& data) {
    if (data.empty())
        return true;
    for (const std::string& piece : Split(data, '&')) {
        std::vector<std::string> parts = Split(piece, '=');
        // An empty value is accepted, an empty key is not. A trailing "&" leaves an empty piece,
        // which also fails here.
        if (parts.size() != 2 || parts[0].empty()) {
            engine::Debug::LogError("Url encoded data malformed @ " + piece);
            // This also drops entries held before the call, not just those from this text.
            _dictionary.clear();
            return false;
        }
        std::string existing;
        if (TryGetValue(parts[0], existing)) {
            // A key given twice is an error; the entries read so far stay.
            engine::Debug::LogError("Url encoded data has the key " + parts[0] + " twice @ " + piece);
            return false;
        }
        // Unescaping follows the splitting, so an escaped "&" (%26) or "=" (%3D) inside a value is
        // not taken for a separator.
        _dictionary.emplace_back(parts[0], UnEscapeURL(parts[1]));
    }
    return true;
}

void URLEncoder::SetFromDictionary(const Dictionary& dictionary) {
    _dictionary = dictionary;
}

URLEncoder::Dictionary URLEncoder::ToDictionary() const {
    return _dictionary;
}

std::string URLEncoder::ToString() {
    std::string text;
    // The flag is a member, so each call has to set it anew or the text would start with "&".
    first = true;
    for (const auto& [key, value] : _dictionary) {
        if (!first)
            text += "&";
        first = false;
        text += key;
        text += "=";
        text += EscapeURL(value);
    }
    fileText = text;
    return text;
}

std::string URLEncoder::EscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 127 too.
        unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: "&" is 0x26 and becomes "%26".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string URLEncoder::UnEscapeURL(const std::string& text) {
    return engine::Http::PercentDecode(text);
}

}  // namespace Tov::Deploy::Runtime
