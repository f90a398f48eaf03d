#pragma once

// Registers the scene tools (find-the-key kit, mesh normal aid).
void RegisterToolsClasses();
