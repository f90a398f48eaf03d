/*
 * Carries out scene changes in one order: refuse while a load runs, raise onLoad, set the
 * class-wide switches, then name the scene. The switches are static because the component reads
 * them later, when the overlay calls back. Each load therefore sets loadHomeButton itself;
 * otherwise the value of an earlier minigame would add the back button to the wrong scene.
 */
#include "game/flow/TovikBusLoader.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/flow/SaveGame.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/loader/LoaderSplash.h"

namespace {

// Does nothing while the table exists. ResetClassState drops it, so the next LoadMinigame builds
// it afresh. A minigame not listed here is refused by LoadMinigame.
void EnsureTypeToScene() {
    if (TovikBusLoader::type2scene)
        return;
    TovikBusLoader::type2scene = std::make_unique<std::map<MinigameType, std::string>>(
        std::map<MinigameType, std::string>{{MinigameType::Washing4, "minigame4washing"},
                                            {MinigameType::Gas5, "minigame5gas filling"},
                                            {MinigameType::Painting6, "minigame6customization"}});
}

}  // namespace

void TovikBusLoader::LoadDrivingGame(bool /*minigameBackUsed*/) {
    if (LoaderSplash::IsLoading())
        return;
    onLoad.Raise(true);
    loadHomeButton = false;
    LoaderSplash::LoadScene(DrivingSceneName);
}

void TovikBusLoader::LoadMinigame(MinigameType minigame) {
    if (LoaderSplash::IsLoading())
        return;
    EnsureTypeToScene();
    auto it = type2scene->find(minigame);
    if (it == type2scene->end()) {
        // Checked before onLoad: the scene being left must not save for a change that never comes.
        engine::Debug::LogError("TovikBusLoader.LoadMinigame: no scene for minigame " +
                                MinigameTypeName(minigame));
        return;
    }
    // Copied from the table, so the name stays valid even if something run by onLoad resets the
    // table.
    const std::string scene = it->second;
    onLoad.Raise(false);
    loadHomeButton = true;
    // The mask is static and outlives the scene, so it is put back to -1, which has all bits set.
    InputDetectorBehaviour::mask = -1;
    LoaderSplash::LoadScene(scene);
}

void TovikBusLoader::LoadSplash() {
    if (LoaderSplash::IsLoading())
        return;
    // Entries that handlers write to SaveGame's tables here are emptied again by the Clear below.
    onLoad.Raise(false);
    loadHomeButton = false;
    // Before the driving scene goes, so what its objects store while they are destroyed
    // (bus pose, dirt, the buildings' minigames) is what the menu trip keeps.
    SaveGame::Clear();
    InputDetectorBehaviour::mask = -1;
    LoaderSplash::LoadScene(SplashSceneName);
}

void TovikBusLoader::LoadParentsScene() {
    if (LoaderSplash::IsLoading())
        return;
    onLoad.Raise(false);
    loadHomeButton = false;
    LoaderSplash::LoadScene(ParentsSceneName);
}

void TovikBusLoader::Start() {
    if (auto* overlay = GetComponent<LoaderSplash>())
        overlay->AddEventListener(gameObject());
    else
        engine::Debug::LogError("TovikBusLoader: no LoaderSplash on " + gameObject()->ToString());
    if (auto* sound = loadSound.Get())
        sound->Play();
}

void TovikBusLoader::OnLoadAdditionalScenes() {
    // Runs in the middle of a change, long after the static load returned; the flag is what that
    // load left behind.
    if (loadHomeButton)
        engine::SceneManager::LoadScene(BackButtonSceneName, engine::LoadSceneMode::Additive);
}

void TovikBusLoader::OnLoadSequenceComplete() {
    // Passed on under the same name to this component's own listeners, with the loader as
    // argument, so they need not register with the overlay themselves.
    DispatchMessage("OnLoadSequenceComplete", engine::Value(this));
}

void TovikBusLoader::OnLoadAnimationComplete() {
    DispatchMessage("OnLoadAnimationComplete", engine::Value(this));
}

void TovikBusLoader::describe(engine::ClassBuilder<TovikBusLoader>& b) {
    b.Handler("OnLoadAdditionalScenes", &TovikBusLoader::OnLoadAdditionalScenes);
    b.Handler("OnLoadSequenceComplete", &TovikBusLoader::OnLoadSequenceComplete);
    b.Handler("OnLoadAnimationComplete", &TovikBusLoader::OnLoadAnimationComplete);
}

// Static members keep their values between scenes, so handlers and table are dropped here by hand.
void TovikBusLoader::ResetClassState() {
    onLoad.Clear();
    loadHomeButton = false;
    type2scene.reset();
}
