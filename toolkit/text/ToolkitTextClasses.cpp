/*
 * Makes the two text components known to the class registry, with Behaviour as their base, and
 * ties the language manager's class state to the reset registry.
 */
#include "toolkit/text/ToolkitTextClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "toolkit/language/LanguageManager.h"
#include "toolkit/language/TextMeshLanguageSnippet.h"
#include "toolkit/text/MultiFontTextMesh.h"

void RegisterToolkitTextClasses() {
    engine::ClassRegistry::Register<MultiFontTextMesh, engine::Behaviour>("MultiFontTextMesh");
    engine::ClassRegistry::Register<TextMeshLanguageSnippet, engine::Behaviour>("TextMeshLanguageSnippet");
    // Calling this again repeats the registrations but does not add the reset callback twice.
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        engine::ResetRegistry::Add([] { LanguageManager::ResetClassState(); });
    }
}
