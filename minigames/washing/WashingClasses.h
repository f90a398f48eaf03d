#pragma once
// Registers the washing minigame's classes (after the toolkit's).
void RegisterWashingClasses();
