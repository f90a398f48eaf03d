/*
 * Declares the one call that registers the test-mode classes and template.
 */
#pragma once
namespace Tov::Base::TestMode {
void RegisterFrameworkTestModeClasses();
}
