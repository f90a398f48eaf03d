#pragma once
// Registers the passenger classes and their class-wide resets.
void RegisterPassengerClasses();
