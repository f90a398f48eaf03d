#pragma once

namespace Tov::Base::Language {

// Registers the localisation component classes with the ClassRegistry.
void RegisterFrameworkLanguageClasses();

}  // namespace Tov::Base::Language
