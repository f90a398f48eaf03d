#pragma once
// Names of the panels the parents settings window can offer.
namespace Tov::Base::GameSettings {

struct CPSettingsUIPanels {
    static constexpr const char* SFXUIPanel = "sfx";
    static constexpr const char* MusicUIPanel = "music";
    static constexpr const char* ResetGameUIPanel = "resetgame";
    static constexpr const char* CustomUIPanel = "custom";
};

}  // namespace Tov::Base::GameSettings
