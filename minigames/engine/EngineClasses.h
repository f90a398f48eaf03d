#pragma once
// Registers the engine repair minigame's classes (after the toolkit's).
void RegisterEngineClasses();
