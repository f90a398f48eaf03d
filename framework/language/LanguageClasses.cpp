/*
 * Registers two localisation components under their class names, each with its base class. The
 * second names the first as its base, so the snippet is registered ahead of it.
 */
#include "framework/language/LanguageClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/language/TovBaseLanguageTextSnippet.h"
#include "framework/language/TovBaseLanguageTextSnippetParentsLock.h"

namespace Tov::Base::Language {

void RegisterFrameworkLanguageClasses() {
    using engine::ClassRegistry;
    ClassRegistry::Register<TovBaseLanguageTextSnippet, engine::Behaviour>("TovBaseLanguageTextSnippet");
    ClassRegistry::Register<TovBaseLanguageTextSnippetParentsLock, TovBaseLanguageTextSnippet>(
        "TovBaseLanguageTextSnippetParentsLock");
}

}  // namespace Tov::Base::Language
