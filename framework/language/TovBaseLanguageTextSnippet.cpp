/*
 * Swaps the text of a UI label for its translation. With autoLocalize set, Start subscribes to the
 * manager's loaded event and the label changes when its own module arrives; otherwise Localize has
 * to be called from outside.
 */
#include "framework/language/TovBaseLanguageTextSnippet.h"

#include "engine/core/GameObject.h"
#include "framework/core/TovLogger.h"
#include "framework/language/TovBaseLanguageManager.h"

namespace Tov::Base::Language {

void TovBaseLanguageTextSnippet::Start() {
    text = GetComponent<engine::Text>();
    if (!autoLocalize)
        return;
    TovBaseLanguageManager* manager = TovBaseLanguageManager::Instance();
    // Removing first keeps a single subscription even if Start runs again.
    manager->OnModuleLanguageLoaded.Remove(this, &TovBaseLanguageTextSnippet::OnModuleLanguageLoaded);
    manager->OnModuleLanguageLoaded.Add(this, &TovBaseLanguageTextSnippet::OnModuleLanguageLoaded);
    // For tables that arrived before this subscription the event has already been raised, so the
    // label is localised here.
    if (manager->IsModuleLanguageLoaded(GetModuleKey()))
        Localize();
}

void TovBaseLanguageTextSnippet::OnDestroy() {
    TovBaseLanguageManager::Instance()->OnModuleLanguageLoaded.Remove(
        this, &TovBaseLanguageTextSnippet::OnModuleLanguageLoaded);
}

void TovBaseLanguageTextSnippet::OnModuleLanguageLoaded(const std::string& moduleKey) {
    if (moduleKey == GetModuleKey())
        Localize();
}

void TovBaseLanguageTextSnippet::Localize() {
    engine::Text* label = text.Get();
    if (!label) {
        TovLogger::LogWarning(TovLogger::ColorTag("magenta", "TovBaseLanguageTextSnippet"),
                              "No text element to localise on " + gameObject()->name());
        return;
    }
    // The label's current text is the key, so a second pass looks up the translated text and
    // leaves it alone unless that is a key too.
    label->SetText(TovBaseLanguageManager::Instance()->GetModuleLocalizedText(GetModuleKey(), label->text(),
                                                                              isCustomLocalization));
}

}  // namespace Tov::Base::Language
