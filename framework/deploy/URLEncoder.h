#pragma once
// A codec for texts of the form key=value&key=value over a string dictionary.
#include <string>
#include <utility>
#include <vector>

namespace Tov::Deploy::Runtime {

class URLEncoder {
public:
    // Entries in insertion order; Set replaces in place.
    using Dictionary = std::vector<std::pair<std::string, std::string>>;

    void Set(const std::string& key, const std::string& val);
    bool TryGetValue(const std::string& key, std::string& val) const;
    // Adds the entries of data to those held. A malformed piece empties the dictionary.
    bool Load(const std::string& data);
    void SetFromDictionary(const Dictionary& dictionary);
    Dictionary ToDictionary() const;
    std::string ToString();

    // Form escaping: letters, digits and "-_.~" stay, a blank becomes "+", every other
    // byte "%XX"; unescaping reverses it and leaves a broken "%" sequence as it stands.
    static std::string EscapeURL(const std::string& text);
    static std::string UnEscapeURL(const std::string& text);

private:
    Dictionary _dictionary;
    bool first = true;
    std::string fileText;
};

}  // namespace Tov::Deploy::Runtime
