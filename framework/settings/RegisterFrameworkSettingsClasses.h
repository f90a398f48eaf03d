#pragma once
// Registers the settings folder's component classes with the ClassRegistry. Idempotent.
void RegisterFrameworkSettingsClasses();
