/*
 * Picks the language once and keeps the translation tables of each module that asks for them.
 * LoadModuleLanguage either answers at once or hands the module to the file reader; the reader
 * later calls OnLanguageFileLoaded, which stores both tables, runs the waiting callback and raises
 * OnModuleLanguageLoaded. Lookups read the stored tables and fall back to the given text, so
 * callers may ask before a load has finished.
 */
#include "framework/language/TovBaseLanguageManager.h"

#include <utility>

#include "engine/core/World.h"
#include "framework/core/TovLogger.h"
#include "framework/language/TovBaseLanguageChecker.h"

namespace Tov::Base::Language {

std::unique_ptr<TovBaseLanguageManager>& TovBaseLanguageManager::instance() {
    static std::unique_ptr<TovBaseLanguageManager> manager;
    // Static initialisation runs this once, so the reset hook is added a single time however often
    // the manager is fetched. The hook empties the pointer, and the next Instance() call builds a
    // new manager that determines the language again.
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { TovBaseLanguageManager::instance().reset(); });
        return true;
    }();
    (void)registered;
    return manager;
}

TovBaseLanguageManager* TovBaseLanguageManager::Instance() {
    auto& manager = instance();
    if (!manager)
        manager.reset(new TovBaseLanguageManager());
    return manager.get();
}

const std::string& TovBaseLanguageManager::LogTag() {
    static const std::string tag = TovLogger::ColorTag("magenta", "TovBaseLanguageManager");
    return tag;
}

TovBaseLanguageManager::TovBaseLanguageManager() {
    TovLogger::Log(LogTag(), "Initializing");
    language = Services::TovBaseLanguageChecker::GetLanguage();
    languageFileReader = std::make_unique<Services::TovBaseLanguageFileReader>();
    TovLogger::Log(LogTag(), "Language is set to " + TovBaseLanguageName(language));
}

TovBaseLanguageManager::~TovBaseLanguageManager() = default;

bool TovBaseLanguageManager::LoadModuleLanguage(const std::string& moduleKey,
                                                std::function<void()> OnComplete) {
    TovLogger::Log(LogTag(), "Loading language files for module with key " + moduleKey);
    if (IsModuleLanguageLoaded(moduleKey) || !IsLanguageLocalizable()) {
        if (OnComplete)
            OnComplete();
        return IsLanguageLocalizable();
    }
    // A read under way is shared. Its completion finds the callback by module key, so replacing
    // the entry is enough, and an empty OnComplete also replaces an earlier one.
    if (languageFileReader->IsReadingLanguageFile(moduleKey)) {
        languageLoadCallbackLookup.erase(moduleKey);
    } else {
        languageFileReader->ReadLanguageFile(
            moduleKey, language, [this](const std::string& key, Services::TovBaseLanguageTables& tables) {
                OnLanguageFileLoaded(key, tables);
            });
    }
    // Recording the callback after starting the read is in time because the reader's first step
    // runs on the next frame.
    languageLoadCallbackLookup[moduleKey] = std::move(OnComplete);
    return IsLanguageLocalizable();
}

bool TovBaseLanguageManager::IsModuleLanguageLoaded(const std::string& moduleKey) const {
    // The main table alone marks a module as loaded; the custom one is stored in the same step.
    return moduleLanguageDictionaryLookup.contains(moduleKey);
}

std::string TovBaseLanguageManager::GetModuleLocalizedText(const std::string& moduleKey,
                                                           const std::string& text, bool isCustom) const {
    if (!IsLanguageLocalizable())
        return text;
    const auto& lookup = isCustom ? moduleLanguageDictionaryLookupCustom : moduleLanguageDictionaryLookup;
    auto table = lookup.find(moduleKey);
    if (table == lookup.end())
        return text;
    auto entry = table->second.find(text);
    return entry == table->second.end() ? text : entry->second;
}

void TovBaseLanguageManager::OnLanguageFileLoaded(const std::string& moduleKey,
                                                  Services::TovBaseLanguageTables& tables) {
    TovLogger::Log(LogTag(), "Language files loaded for module with key " + moduleKey);
    // Both tables are stored before anyone is told, so the callback and the subscribers can
    // already look texts up.
    moduleLanguageDictionaryLookup[moduleKey] = std::move(tables.first);
    moduleLanguageDictionaryLookupCustom[moduleKey] = std::move(tables.second);
    // A copy: the callback may ask for the module again and so replace its own record.
    auto callback = languageLoadCallbackLookup.find(moduleKey);
    if (callback != languageLoadCallbackLookup.end() && callback->second) {
        std::function<void()> OnComplete = callback->second;
        OnComplete();
    }
    // Subscribers of destroyed scene objects go first; nothing is raised when none remains.
    OnModuleLanguageLoaded.Compact();
    if (!OnModuleLanguageLoaded.Empty())
        OnModuleLanguageLoaded.Raise(moduleKey);
}

}  // namespace Tov::Base::Language
