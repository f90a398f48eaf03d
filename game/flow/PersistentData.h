#pragma once
// The game's own switches in the device preferences ("soundenabled", "musicenabled",
// "showpromotion"), stored as 1 for on and 0 for off. One record per process.
class PersistentData {
public:
    bool soundEnabled = true;
    bool musicEnabled = true;
    bool showPromotion = true;

    static PersistentData& Get();
    static void Load();
    void Save();

    static void ResetClassState();
};
