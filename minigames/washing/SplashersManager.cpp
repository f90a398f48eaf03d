/*
 * Connects the jets to the foam for one step of the scene. InitStep hands each jet the current
 * patches and turns it on; a jet's pulse then comes back as OnActivateSquirt and is answered with
 * RemoveFoam on that same jet. The BubbleManager's completion message shuts the jets down and
 * schedules the end of the step.
 */
#include "minigames/washing/SplashersManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "minigames/washing/BubbleManager.h"
#include "minigames/washing/Bubbles.h"
#include "minigames/washing/Splasher.h"
#include "toolkit/SceneObjectHelper.h"

void SplashersManager::describe(engine::ClassBuilder<SplashersManager>& b) {
    b.Handler("OnActivateSquirt", &SplashersManager::OnActivateSquirt)
        .Handler("OnBubblesCleaningComplete", &SplashersManager::OnBubblesCleaningComplete);
}

void SplashersManager::Awake() {
    splashers.clear();
    for (Splasher* s : GetComponentsInChildren<Splasher>(true)) splashers.emplace_back(s);
    bubblesManager = SceneObjectHelper::FindObjectByType<BubbleManager>();
    if (BubbleManager* m = bubblesManager.Get())
        m->AddEventListener(gameObject());
    else
        engine::Debug::LogError("SplashersManager: no BubbleManager in the scene");
}

void SplashersManager::InitStep() {
    static const std::vector<engine::Ref<Bubbles>> kNoFoam;
    // Without a manager the jets get an empty list but are still switched on.
    const auto& foam = bubblesManager ? bubblesManager->Foam() : kNoFoam;
    for (auto& s : splashers) {
        if (Splasher* jet = s.Get()) {
            jet->AddEventListener(gameObject());
            // The list is filled before the jet's collider is enabled, so a first touch finds it
            // sorted. Patches added to the foam later are not in it.
            jet->SetBubblesInZoe(foam);
            jet->Activate(true);
        }
    }
    ReportUnreachablePatches();
}

int SplashersManager::ReportUnreachablePatches() const {
    if (!bubblesManager)
        return 0;
    int missing = 0;
    int index = 0;
    for (const auto& patch : bubblesManager->Foam()) {
        // Counted before the null check, so the logged number is the patch's place in the foam
        // list, starting at 1.
        ++index;
        if (!patch)
            continue;
        bool reached = false;
        for (const auto& s : splashers)
            if (s && s->Covers(patch->transform()->position()))
                reached = true;
        if (!reached) {
            ++missing;
            const engine::Vector3 p = patch->transform()->position();
            engine::Debug::LogError("SplashersManager: foam patch " + std::to_string(index) + " " +
                                    patch->gameObject()->ToString() + " at (" + std::to_string(p.x) + ", " +
                                    std::to_string(p.y) + ", " + std::to_string(p.z) +
                                    ") lies outside every jet's zone and can never be rinsed");
        }
    }
    return missing;
}

void SplashersManager::OnActivateSquirt(const engine::Value& sender) {
    if (Splasher* jet = sender.As<Splasher>())
        jet->RemoveFoam();
}

void SplashersManager::OnBubblesCleaningComplete() {
    for (auto& s : splashers) {
        if (Splasher* jet = s.Get()) {
            jet->Activate(false);
            // Activate leaves the finger and the timer alone; ForceStop clears both, so a jet
            // still held stops pulsing.
            jet->ForceStop();
        }
    }
    Invoke("MoveToNextStep", kEndDelay);
}
