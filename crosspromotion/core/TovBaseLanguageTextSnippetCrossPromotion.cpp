/*
 * Ties a text snippet to this module by returning CPLoader::ModuleKey, the key under which
 * CPManager loads the language tables.
 */
#include "crosspromotion/core/TovBaseLanguageTextSnippetCrossPromotion.h"

#include "crosspromotion/core/CPLoader.h"

void TovBaseLanguageTextSnippetCrossPromotion::Start() {
    TovBaseLanguageTextSnippet::Start();
}

std::string TovBaseLanguageTextSnippetCrossPromotion::GetModuleKey() {
    return Tov::CrossPromotion::CPLoader::ModuleKey;
}
