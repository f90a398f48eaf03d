/*
 * Answers questions about the game's switches and carries out requests to change them or to open a
 * page. The getters for promotion, sound and music read PersistentData, while the setters write
 * the static copy and the stored value and, for sound and music, the volume. Page requests go on
 * to the scene loading code, and several of them lead to the same scene.
 */
#include "game/flow/CsVelobarConnector.h"

#include "engine/core/Scene.h"
#include "game/flow/PersistentData.h"
#include "game/flow/TovikBusLoader.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/loader/Loader.h"

#ifndef BUSGAME_FLURRY_KEY_GOOGLEPLAY
// The guard lets a build supply its own value by defining the macro; the same holds for the four
// below.
#define BUSGAME_FLURRY_KEY_GOOGLEPLAY ""
#endif
#ifndef BUSGAME_FLURRY_KEY_IOS
#define BUSGAME_FLURRY_KEY_IOS ""
#endif
#ifndef BUSGAME_FLURRY_KEY_AMAZON
#define BUSGAME_FLURRY_KEY_AMAZON ""
#endif
#ifndef BUSGAME_FLURRY_KEY_OFFICE
#define BUSGAME_FLURRY_KEY_OFFICE ""
#endif
#ifndef BUSGAME_FLURRY_KEY_OTHER
#define BUSGAME_FLURRY_KEY_OTHER ""
#endif

// The first three are copies: the setters update them, but the getters ask PersistentData, so
// assigning one directly changes no answer.
bool CsVelobarConnector::showPromotion = true;
bool CsVelobarConnector::soundEnabled = true;
bool CsVelobarConnector::musicEnabled = true;
bool CsVelobarConnector::customToggleEnabled = false;

bool CsVelobarConnector::GetShowPromotion() const { return PersistentData::Get().showPromotion; }
bool CsVelobarConnector::GetSoundEnabled() const { return PersistentData::Get().soundEnabled; }
bool CsVelobarConnector::GetMusicEnabled() const { return PersistentData::Get().musicEnabled; }
bool CsVelobarConnector::IsApplicationBusy() const { return Loader::IsLoading(); }

void CsVelobarConnector::SetShowPromotion(bool on) {
    showPromotion = on;
    PersistentData::Get().showPromotion = on;
    PersistentData::Get().Save();
}

// The choice is saved before the volume changes. Switching on sets full volume, as no level in
// between is kept here.
void CsVelobarConnector::SetSoundEnabled(bool on) {
    soundEnabled = on;
    PersistentData::Get().soundEnabled = on;
    PersistentData::Get().Save();
    AudioVolumeControl::SetSoundVolume(on ? 1.0f : 0.0f);
}

void CsVelobarConnector::SetMusicEnabled(bool on) {
    musicEnabled = on;
    PersistentData::Get().musicEnabled = on;
    PersistentData::Get().Save();
    AudioVolumeControl::SetMusicVolume(on ? 1.0f : 0.0f);
}

void CsVelobarConnector::OpenParentsPage() { TovikBusLoader::LoadParentsScene(); }
void CsVelobarConnector::OpenParentsPageLandscape() { TovikBusLoader::LoadParentsScene(); }
void CsVelobarConnector::CloseParentsPage() { TovikBusLoader::LoadSplash(); }
void CsVelobarConnector::ClosePromoPage() { TovikBusLoader::LoadSplash(); }
void CsVelobarConnector::OpenPromoPage() { engine::SceneManager::LoadScene("CsPromoPage"); }

std::string CsVelobarConnector::GetGooglePlayFlurryKey() const { return BUSGAME_FLURRY_KEY_GOOGLEPLAY; }
std::string CsVelobarConnector::GetIOSFlurryKey() const { return BUSGAME_FLURRY_KEY_IOS; }
std::string CsVelobarConnector::GetAmazonFlurryKey() const { return BUSGAME_FLURRY_KEY_AMAZON; }
std::string CsVelobarConnector::GetOfficeFlurryKey() const { return BUSGAME_FLURRY_KEY_OFFICE; }
std::string CsVelobarConnector::GetOtherFlurryKey() const { return BUSGAME_FLURRY_KEY_OTHER; }

void CsVelobarConnector::EnableTestMode() {
    // The event belongs to the object, unlike the static switches, so a listener must subscribe to
    // the same connector that gets this call.
    if (OnEnableTestMode.Count() > 0)
        OnEnableTestMode.Raise();
}

// Restores the static copies only; the stored settings and the current volumes stay as they are.
void CsVelobarConnector::ResetClassState() {
    showPromotion = true;
    soundEnabled = true;
    musicEnabled = true;
    customToggleEnabled = false;
}
