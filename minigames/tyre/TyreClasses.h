#pragma once
// Registers the tyre repair minigame's classes (after the toolkit's).
void RegisterTyreClasses();
