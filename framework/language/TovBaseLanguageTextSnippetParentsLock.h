#pragma once
// The parental gate's text snippets: localised from the framework's own tables.
#include <string>

#include "framework/language/TovBaseLanguageTextSnippet.h"

class TovBaseLanguageTextSnippetParentsLock : public Tov::Base::Language::TovBaseLanguageTextSnippet {
public:
    std::string GetModuleKey() override;
};
