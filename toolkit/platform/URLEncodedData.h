#pragma once
// Builds key=value&key=value text (Add, ToString) and reads it (Load, TryGetValue);
// the two sides share nothing. Keys and values are escaped both ways.
#include <map>
#include <string>

class URLEncodedData {
public:
    void Add(const std::string& key, const std::string& val);
    std::string ToString() const { return fileText; }

    // Adds the pairs of data to the map. Malformed data (also a key repeated) logs an
    // error and leaves the map empty.
    bool Load(const std::string& data);
    bool TryGetValue(const std::string& key, std::string& val) const;
    std::map<std::string, std::string> ToDictionary() const { return dictionary; }

private:
    bool first = true;
    std::map<std::string, std::string> dictionary;
    std::string fileText;
};
