/*
 * Declares the function that registers the framework's root class.
 */
#pragma once
namespace Tov::Base {
void RegisterFrameworkRootClasses();
}
