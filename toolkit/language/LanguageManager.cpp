/*
 * Loads comma-separated text tables into one id-to-text dictionary and answers lookups from it.
 * Load reads a language's table plus a shared one, splits and pairs their items, swaps the result
 * in and then notifies listeners; GetSnippet reads whatever the last successful load left. The
 * dictionary, the current language and the listeners are static, so the whole program shares them
 * until ResetClassState.
 */
#include "toolkit/language/LanguageManager.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

// Empty until a load succeeds.
std::optional<std::unordered_map<std::string, std::string>> LanguageManager::lookup;
LanguageManager::LanguageLoadEvent LanguageManager::listeners;
SystemLanguage LanguageManager::currentLanguage = SystemLanguage::Afrikaans;

const char* SystemLanguageName(SystemLanguage language) {
    // Indexed by the enum's numeric value, so the order matters: 0 gives "Afrikaans", 10 gives
    // "English". Names also form resource paths in Load.
    static const char* const names[] = {
        "Afrikaans", "Arabic",      "Basque",     "Belarusian",    "Bulgarian",        "Catalan",
        "Chinese",   "Czech",       "Danish",     "Dutch",         "English",          "Estonian",
        "Faroese",   "Finnish",     "French",     "German",        "Greek",            "Hebrew",
        "Hungarian", "Icelandic",   "Indonesian", "Italian",       "Japanese",         "Korean",
        "Latvian",   "Lithuanian",  "Norwegian",  "Polish",        "Portuguese",       "Romanian",
        "Russian",   "SerboCroatian", "Slovak",   "Slovenian",     "Spanish",          "Swedish",
        "Thai",      "Turkish",     "Ukrainian",  "Vietnamese",    "ChineseSimplified", "ChineseTraditional",
        "Unknown",
    };
    const int i = static_cast<int>(language);
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "Unknown";
}

namespace {

// Keeps empty items, so positions stay meaningful: "a,,b" appends "a", "" and "b", and an empty
// text appends one empty item.
void SplitAppend(const std::string& text, std::vector<std::string>& items) {
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return;
        start = comma + 1;
    }
}

// Splitting at commas alone leaves a row's line break on the next id: "\r\nmenu" becomes "menu".
// Breaks inside the id stay.
std::string TrimLineBreaks(const std::string& id) {
    const size_t first = id.find_first_not_of("\r\n");
    if (first == std::string::npos)
        return std::string();
    return id.substr(first, id.find_last_not_of("\r\n") - first + 1);
}

// A BOM would become part of the first id.
std::string WithoutBom(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    return text;
}

}  // namespace

void LanguageManager::Load(SystemLanguage language) {
    if (language == currentLanguage)
        return;
    std::optional<std::string> table = engine::Resources::LoadText(std::string("language/") + SystemLanguageName(language));
    if (!table) {
        table = engine::Resources::LoadText("language/English");
        if (!table) {
            engine::Debug::LogError("LanguageManager: no table for " + std::string(SystemLanguageName(language)) +
                                    " and no \"language/English\"");
            return;
        }
    }
    std::optional<std::string> shared = engine::Resources::LoadText("language/languages");
    if (!shared) {
        engine::Debug::LogError("LanguageManager: no \"language/languages\"");
        return;
    }
    // Both texts form one run of items, so the first must contribute an even number or the shared
    // pairs shift. Shared entries come later and win on duplicate ids.
    std::vector<std::string> items;
    SplitAppend(WithoutBom(*table), items);
    SplitAppend(WithoutBom(*shared), items);

    std::unordered_map<std::string, std::string> dictionary;
    // A last item without a partner is dropped: five items give two pairs.
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        const std::string id = TrimLineBreaks(items[i]);
        dictionary[id] = items[i + 1];
        engine::Debug::Log("added snippet " + id + " == " + items[i + 1]);
    }
    // Reached only once both texts are loaded, so a failed load keeps the old dictionary and
    // language. Listeners are raised last and can already read the new texts.
    lookup = std::move(dictionary);
    currentLanguage = language;
    listeners.Raise();
}

std::string LanguageManager::GetSnippet(const std::string& id) {
    if (!lookup)
        return std::string();
    auto it = lookup->find(id);
    if (it == lookup->end())
        return std::string();
    std::string text = it->second;
    // A comma would end the item in the table, so texts carry '|' instead: "Yes| sure" returns
    // "Yes, sure".
    for (char& c : text)
        if (c == '|')
            c = ',';
    return text;
}

void LanguageManager::ResetClassState() {
    lookup.reset();
    listeners.Clear();
    currentLanguage = SystemLanguage::Afrikaans;
}
