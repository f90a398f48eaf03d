#pragma once

// Registers the toolkit's multi-font text mesh and the language snippet.
void RegisterToolkitTextClasses();
