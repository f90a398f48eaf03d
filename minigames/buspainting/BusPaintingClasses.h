#pragma once

// Registers the bus-painting minigame's classes.
void RegisterBusPaintingClasses();
