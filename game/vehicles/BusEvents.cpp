/*
 * Loads the stored dirt share at start, raises it each frame and passes it to the material, then
 * stores it again on destruction.
 */
#include "game/vehicles/BusEvents.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "game/flow/SaveGame.h"
#include "game/vehicles/Bus.h"

// Touches just the store: a live instance keeps its own dirtPercentage and writes that when
// destroyed.
void BusEvents::Save(float _dirtPercentage) {
    auto table = SaveTable::Create();
    table->SetFloat(kDirtKey, _dirtPercentage);
    SaveGame::Save(kStoreId, table);
}

void BusEvents::Start() {
    bus = Bus::GetInstance();
    // Without a saved table or key the field keeps its preset value.
    if (SaveTablePtr table = SaveGame::Load(kStoreId))
        if (auto dirt = table->GetFloat(kDirtKey))
            dirtPercentage = *dirt;
}

void BusEvents::Update() {
    if (disableForTesting)
        return;
    const float dt = engine::Time::deltaTime();
    // No time to get dirty: fully dirty as soon as time passes (never 0 / 0).
    const float step = timeToGetDirty > 0.0f ? dt / timeToGetDirty : (dt > 0.0f ? 1.0f : 0.0f);
    // With the default 120 seconds, 60 seconds of updates add 0.5; at 1 it stays.
    dirtPercentage = engine::Mathf::Clamp(dirtPercentage + step, 0.0f, 1.0f);
    if (auto* m = busOutsideMaterial.get())
        m->SetFloat(kDirtProperty, dirtPercentage);
}

void BusEvents::OnDestroy() {
    Save(dirtPercentage);
}
