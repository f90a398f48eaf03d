#pragma once
// Localises the text of the UI text element on its object from its module's tables. The
// authored text is the lookup key, so it must equal a msgid of the module's file.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Tov::Base::Language {

class TovBaseLanguageTextSnippet : public engine::Behaviour {
public:
    bool isCustomLocalization = false;  // look the text up in the custom table
    bool autoLocalize = false;          // localise by itself once the tables are there
    engine::Ref<engine::Text> text;     // fetched when the component starts

    void Start() override;
    void OnDestroy() override;
    virtual std::string GetModuleKey() = 0;
    virtual void OnModuleLanguageLoaded(const std::string& moduleKey);
    virtual void Localize();
};

}  // namespace Tov::Base::Language
