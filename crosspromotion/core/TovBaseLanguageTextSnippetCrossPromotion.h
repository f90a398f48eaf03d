#pragma once
// The module's text snippets: localised from the tables of "TovCrosspromotion".
#include <string>

#include "framework/language/TovBaseLanguageTextSnippet.h"

class TovBaseLanguageTextSnippetCrossPromotion : public Tov::Base::Language::TovBaseLanguageTextSnippet {
public:
    void Start() override;
    std::string GetModuleKey() override;
};
