/*
 * Counts washing time while brushes are in use and finishes the step once enough has built up.
 * Brush handles found in Awake report OnCleanStart and OnCleanStop here as messages; these keep a
 * count of active brushes, and Update adds frame time while that count leaves washing set.
 * CleanCompleted then shuts the brushes down, shows the happy bus and delays the next step by the
 * length of the shine.
 */
#include "minigames/washing/BrushesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/BusEvents.h"
#include "minigames/washing/Brush.h"
#include "minigames/washing/BrushController.h"
#include "minigames/washing/DirtyBus.h"
#include "toolkit/SceneObjectHelper.h"

void BrushesManager::describe(engine::ClassBuilder<BrushesManager>& b) {
    b.Handler("OnCleanStart", &BrushesManager::OnCleanStart).Handler("OnCleanStop", &BrushesManager::OnCleanStop);
}

void BrushesManager::Awake() {
    bus = SceneObjectHelper::FindObjectByType<DirtyBus>();
    controllers.clear();
    for (BrushController* c : GetComponentsInChildren<BrushController>(true)) {
        controllers.emplace_back(c);
        c->AddEventListener(gameObject());
    }
}

void BrushesManager::InitStep() {
    for (auto& c : controllers) {
        if (BrushController* handle = c.Get()) {
            if (auto* collider = handle->GetComponent<engine::Collider>())
                collider->SetEnabled(true);
            if (Brush* b = handle->brush.Get())
                b->Activate();
        }
    }
}

void BrushesManager::OnCleanStart() {
    ++controllersWashing;
    if (!bus)
        bus = SceneObjectHelper::FindObjectByType<DirtyBus>();
    if (bus)
        bus->TurnItch();
    washing = true;
}

// One brush stopping does not end washing while another still spins: with two active, the count
// goes from 2 to 1 and time keeps adding up.
void BrushesManager::OnCleanStop() {
    --controllersWashing;
    washing = controllersWashing > 0;
}

void BrushesManager::Update() {
    if (!washing)
        return;
    // Time is counted once per frame however many brushes spin, so two brushes turning together
    // for 2 seconds add 2, not 4. The total is kept between flicks.
    washingTimeSpent += engine::Time::deltaTime();
    // A later OnCleanStart can set washing again, so completed is what keeps CleanCompleted from
    // running twice.
    if (washingTimeSpent >= WASHING_TIME && !completed) {
        washing = false;
        completed = true;
        CleanCompleted();
    }
}

void BrushesManager::CleanCompleted() {
    engine::Debug::Log("Brushing complete");
    for (auto& c : controllers)
        if (BrushController* handle = c.Get())
            handle->DeactivateBrush();
    if (bus) {
        bus->TurnHappy();
        bus->ShineForSeconds(kShineTime);
    }
    BusEvents::Save(0);
    Invoke("MoveToNextStep", kShineTime);
}
