#pragma once
// The run's language and every module's translation tables. Created on first use; the
// language is fixed then for the whole run. English is the source language: it loads no
// tables and every lookup returns the text it was given.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "framework/language/TovBaseLanguage.h"
#include "framework/language/TovBaseLanguageFileReader.h"

namespace Tov::Base::Language {

class TovBaseLanguageManager {
public:
    static TovBaseLanguageManager* Instance();

    TovBaseLanguage Language() const { return language; }
    bool IsLanguageLocalizable() const { return language != TovBaseLanguage::English; }

    // True when tables are (or will be) used, i.e. the language is not English. OnComplete
    // (may be empty) runs once the module's tables are there: at once when they already are
    // or the language is English, else on a later frame. While a module is being read only
    // the latest request's OnComplete is called.
    bool LoadModuleLanguage(const std::string& moduleKey, std::function<void()> OnComplete = {});
    bool IsModuleLanguageLoaded(const std::string& moduleKey) const;
    // The translation, or `text` itself when there is none.
    std::string GetModuleLocalizedText(const std::string& moduleKey, const std::string& text,
                                       bool isCustom) const;

    // Raised with the module key after a module's tables have arrived.
    engine::Event<const std::string&> OnModuleLanguageLoaded;

    static const std::string& LogTag();

    TovBaseLanguageManager(const TovBaseLanguageManager&) = delete;
    TovBaseLanguageManager& operator=(const TovBaseLanguageManager&) = delete;
    ~TovBaseLanguageManager();

private:
    TovBaseLanguageManager();
    void OnLanguageFileLoaded(const std::string& moduleKey, Services::TovBaseLanguageTables& tables);

    static std::unique_ptr<TovBaseLanguageManager>& instance();

    TovBaseLanguage language = TovBaseLanguage::English;
    std::map<std::string, Services::TovBaseLanguageTable> moduleLanguageDictionaryLookup;
    std::map<std::string, Services::TovBaseLanguageTable> moduleLanguageDictionaryLookupCustom;
    std::map<std::string, std::function<void()>> languageLoadCallbackLookup;
    std::unique_ptr<Services::TovBaseLanguageFileReader> languageFileReader;
};

}  // namespace Tov::Base::Language
