/*
 * Caches three switches from the device preferences in one lazily created record. Get loads it on
 * first use; changes to its fields reach the preferences only through Save.
 */
#include "game/flow/PersistentData.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"

namespace {

std::unique_ptr<PersistentData>& Instance() {
    static std::unique_ptr<PersistentData> instance;
    return instance;
}

}  // namespace

PersistentData& PersistentData::Get() {
    if (!Instance())
        Load();
    return *Instance();
}

void PersistentData::Load() {
    // Replaces the record, so a reference taken from an earlier Get dangles after this.
    Instance() = std::make_unique<PersistentData>();
    PersistentData& data = *Instance();
    try {
        // A missing key reads as 1, which means on; a stored value other than 1, such as 2, reads
        // as off.
        data.soundEnabled = engine::PlayerPrefs::GetInt("soundenabled", 1) == 1;
        data.musicEnabled = engine::PlayerPrefs::GetInt("musicenabled", 1) == 1;
        data.showPromotion = engine::PlayerPrefs::GetInt("showpromotion", 1) == 1;
    } catch (const std::exception& e) {
        // Switches read before the exception keep their values, and the rest stay at their default
        // of true.
        engine::Debug::Log(std::string("Exception while loading persistent data: ") + e.what());
    }
}

void PersistentData::Save() {
    engine::PlayerPrefs::SetInt("soundenabled", soundEnabled ? 1 : 0);
    engine::PlayerPrefs::SetInt("musicenabled", musicEnabled ? 1 : 0);
    engine::PlayerPrefs::SetInt("showpromotion", showPromotion ? 1 : 0);
    if (!engine::PlayerPrefs::Save())
        engine::Debug::LogError("PersistentData: the preferences could not be written.");
    engine::Debug::Log("Data saved!!!");
}

void PersistentData::ResetClassState() {
    Instance().reset();
}
