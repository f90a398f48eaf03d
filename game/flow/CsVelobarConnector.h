#pragma once
// The game's side of the studio's older cross-sell framework: answers its questions about
// the game, lets it change the switches, opens its pages and relays its test-mode request.
// Nothing in this build calls it.
#include <string>

#include "engine/core/Event.h"

class CsVelobarConnector {
public:
    static bool showPromotion;
    static bool soundEnabled;
    static bool musicEnabled;
    static bool customToggleEnabled;

    engine::Event<> OnEnableTestMode;

    int GetGameId() const { return 23; }
    bool GetShowPromotion() const;
    bool GetSoundEnabled() const;
    bool GetMusicEnabled() const;
    bool IsApplicationBusy() const;
    void SetShowPromotion(bool on);
    void SetSoundEnabled(bool on);
    void SetMusicEnabled(bool on);
    void OpenParentsPage();
    void OpenParentsPageLandscape();
    void OpenParentsPagePortrait() {}
    void CloseParentsPage();
    void OpenPromoPage();
    void ClosePromoPage();
    bool IsOnScreenPromoPage() const { return true; }

    // The analytics keys are build settings (empty unless the build names them).
    std::string GetGooglePlayFlurryKey() const;
    std::string GetIOSFlurryKey() const;
    std::string GetAmazonFlurryKey() const;
    std::string GetOfficeFlurryKey() const;
    std::string GetOtherFlurryKey() const;
    std::string GetSamsungFlurryKey() const { return std::string(); }
    std::string GetBrimloFlurryKey() const { return std::string(); }

    void EnableTestMode();
    bool HasCustomToggle() const { return false; }
    bool GetCustomToggleEnabled() const { return customToggleEnabled; }
    void SetCustomToggleEnabled(bool on) { customToggleEnabled = on; }
    bool HasSoundSettings() const { return true; }

    static void ResetClassState();
};
