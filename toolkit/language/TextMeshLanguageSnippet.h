#pragma once
// Treats the text the scene put on its object's text mesh as an id and shows that id's
// translation from the language table, following every later load.
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}
class MultiFontTextMesh;

class TextMeshLanguageSnippet : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> text;
    engine::Ref<MultiFontTextMesh> multiText;
    std::string snippetID;

    void OnLanguageLoad();

    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<TextMeshLanguageSnippet>& b);
};
