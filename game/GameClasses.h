#pragma once

// Registers every component class of the driving game and the minigames with the
// engine's class registry (handlers by name, factories). Called once by content.
void RegisterGameClasses();
