#pragma once
// Class-wide state of the settings and pop-ups belongs to one World (one process run):
// registers, once, the resets that a new World runs.
namespace Tov::Base::GameSettings {

void EnsureSettingsResetsRegistered();

}  // namespace Tov::Base::GameSettings
