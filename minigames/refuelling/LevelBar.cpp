/*
 * Raises the fuel level frame by frame while filling is on and reports a full tank once to its
 * listeners. Update does the growing and adds up both the total filling time and the share gained
 * since the last stop. StopFilling turns that share into a short run-on, after which the delayed
 * handler ends the filling and resets the share.
 */
#include "minigames/refuelling/LevelBar.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

using engine::Vector3;

void LevelBar::describe(engine::ClassBuilder<LevelBar>& b) {
    b.Handler("DelayStopFilling", &LevelBar::DelayStopFilling);
}

void LevelBar::Awake() {
    gas = transform()->Find("Gas");
    animatedGas = transform()->Find("3D_ani_gas_add");
    if (!gas)
        engine::Debug::LogError("LevelBar: no child \"Gas\"");
    sound = GetComponentInChildren<engine::AudioSource>(true);
    particleSystem = GetComponentInChildren<engine::ParticleSystem>(true);
}

void LevelBar::StartFilling() {
    isFilling = true;
    if (sound)
        sound->Play();
}

// With timeToFill at 6, a hold of 1.5 s gives a share of 0.25 and so 0.25 s of run-on; from 3 s
// upwards the clamp holds it at 0.5 s.
void LevelBar::StopFilling() {
    // timeDelay is a share of the tank, run on as seconds; never NaN or endless.
    const float delay = std::isfinite(timeDelay) ? engine::Mathf::Clamp(timeDelay, 0.0f, TIME_DELAY) : TIME_DELAY;
    Invoke("DelayStopFilling", delay);
}

void LevelBar::DelayStopFilling() {
    if (sound)
        sound->Stop();
    isFilling = false;
    timeDelay = 0;
}

void LevelBar::Update() {
    if (!isFilling)
        return;
    const float dt = engine::Time::deltaTime();
    // A bar without filling time is full at once and does not grow (no division by 0).
    const float d = timeToFill > 0 ? dt / timeToFill : 0.0f;
    timeDelay += d;
    if (engine::Transform* g = gas.Get()) {
        Vector3 s = g->localScale();
        s.y += d;
        g->SetLocalScale(s);
        // Scaling works about the pivot, so half the growth is added to the position; a centred
        // mesh one unit high keeps its lower edge in place.
        Vector3 p = g->localPosition();
        p.y += d * 0.5f;
        g->SetLocalPosition(p);
    }
    // This move is in world space, so the local step is scaled first.
    if (engine::Transform* a = animatedGas.Get())
        a->SetPosition(a->position() + Vector3(0, d * transform()->lossyScale().y, 0));
    timeSpent += dt;
    if (particleSystem)
        particleSystem->startLifetime = engine::MinMaxFloat(timeSpent * 0.5f);
    if (timeSpent >= timeToFill && !isFull) {
        engine::Debug::Log("Tank full");
        DispatchMessage("OnTankFullOfGas");
        StopFilling();
        isFull = true;
    }
}
