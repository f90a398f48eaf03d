#pragma once
// The toolkit's older localisation: one process-wide table from text id to text, read
// from two comma-separated resources ("language/<Language>" and "language/languages").
// A "|" in a text stands for a comma.
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Event.h"
#include "toolkit/language/SystemLanguage.h"

class LanguageManager {
public:
    using LanguageLoadEvent = engine::Event<>;

    static void Load(SystemLanguage language);

    // No duplicates: a callback added again moves to the end.
    template <class T>
    static void AddListener(T* owner, void (T::*callback)()) {
        listeners.Remove(owner, callback);
        listeners.Add(owner, callback);
    }
    template <class T>
    static void RemoveListener(T* owner, void (T::*callback)()) {
        listeners.Remove(owner, callback);
    }

    // The text for the id with "|" turned into ","; "" when no table holds it.
    static std::string GetSnippet(const std::string& id);
    static SystemLanguage GetLoadedLanguage() { return currentLanguage; }

    static std::optional<std::unordered_map<std::string, std::string>> lookup;
    static LanguageLoadEvent listeners;
    static SystemLanguage currentLanguage;

    static void ResetClassState();
};
