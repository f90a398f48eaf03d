/*
 * Ties these snippets to the tables stored under module key "TovBase".
 */
#include "framework/language/TovBaseLanguageTextSnippetParentsLock.h"

std::string TovBaseLanguageTextSnippetParentsLock::GetModuleKey() {
    return "TovBase";
}
