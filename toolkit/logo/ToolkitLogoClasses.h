/*
 * Declares the call that registers the toolkit's logo components.
 */
#pragma once

void RegisterToolkitLogoClasses();
