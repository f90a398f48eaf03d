#pragma once
// Registers the refuelling minigame's classes (after the toolkit's).
void RegisterRefuellingClasses();
