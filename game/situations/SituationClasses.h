#pragma once

// Registers the stop situations and their cameras, and the reset of their class-wide state.
void RegisterSituationClasses();
