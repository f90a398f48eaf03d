/*
 * Runs one water jet from touch to fade-out. A touch stores its finger and starts a timer that
 * sends OnActivateSquirt; a listener answers by calling RemoveFoam, which works through a list
 * sorted beforehand by SetBubblesInZoe. Releasing that finger cancels the timer and sets
 * deactivated, after which LateUpdate runs Fade until the emission rate reaches zero.
 */
#include "minigames/washing/Splasher.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "minigames/washing/Bubbles.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/input/InputDetectorTouch.h"

namespace Vec3 = engine::Vec3;
namespace Mathf = engine::Mathf;
using engine::Vector3;

void Splasher::describe(engine::ClassBuilder<Splasher>& b) {
    b.Handler("OnTouch", &Splasher::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &Splasher::OnTouchReleaseAnywhere)
        .Handler("ActivateSquirt", &Splasher::ActivateSquirt);
}

void Splasher::Awake() {
    particleSystem = GetComponent<engine::ParticleSystem>();
    if (particleSystem)
        initialEmissionRate = particleSystem->emissionRate;
    zoneOfEffect.clear();
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) zoneOfEffect.emplace_back(c);
    sound = GetComponentInChildren<engine::AudioSource>(true);
    bubblesInZoe.clear();
    Activate(false);
}

// Both values start a fade, which ends by stopping the spray and restoring its settings; OnTouch
// cancels it.
void Splasher::Activate(bool on) {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(on);
    deactivated = true;
}

void Splasher::ForceStop() {
    fingerid = -1;
    CancelInvoke("ActivateSquirt");
    deactivated = true;
}

bool Splasher::Covers(const Vector3& position) const {
    for (const auto& zone : zoneOfEffect)
        if (zone && zone->bounds().Contains(position))
            return true;
    return false;
}

void Splasher::SetBubblesInZoe(const std::vector<engine::Ref<Bubbles>>& foam) {
    bubblesInZoe.clear();
    for (const auto& patch : foam) {
        if (!patch)
            continue;
        // A patch inside two overlapping zones is listed twice; RemoveFoam passes over entries
        // already disappearing.
        for (const auto& zone : zoneOfEffect)
            if (zone && zone->bounds().Contains(patch->transform()->position()))
                bubblesInZoe.push_back(patch);
    }
    const Vector3 own = transform()->position();
    // The patch's z is replaced by the jet's own, so depth does not count: an offset of (3, 4, 9)
    // ranks as 5.
    auto key = [&](const engine::Ref<Bubbles>& b) {
        const Vector3 p = b->transform()->position();
        return Vec3::Distance(own, Vector3(p.x, p.y, own.z));
    };
    std::stable_sort(bubblesInZoe.begin(), bubblesInZoe.end(),
                     [&](const auto& a, const auto& b) { return key(a) < key(b); });
    flag = 0;
}

// Bursts at most one patch per call. The index moves past every entry it looks at, so empty or
// disappearing ones cost no extra pulse, and a used-up list makes the call do nothing.
void Splasher::RemoveFoam() {
    while (flag < bubblesInZoe.size()) {
        Bubbles* b = bubblesInZoe[flag++].Get();
        if (b && !b->isDisappearing()) {
            b->Disappear();
            return;
        }
    }
}

void Splasher::SetRelativeVolume(float v) {
    if (!sound)
        return;
    if (auto* control = sound->gameObject()->GetComponent<AudioVolumeControl>())
        control->SetRelativeVolume(v);
    else
        sound->volume = Mathf::Clamp01(v);
}

void Splasher::OnTouch(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (!t)
        return;
    fingerid = t->fingerId;
    // Cancelling first keeps a second touch from running two timers side by side; the newest
    // finger takes over the jet.
    CancelInvoke("ActivateSquirt");
    Invoke("ActivateSquirt", WASHING_SPEED);
    deactivated = false;
    // A fade may have been under way, so the rate, its clock and the volume go back to full before
    // playing.
    if (particleSystem)
        particleSystem->emissionRate = initialEmissionRate;
    deactivationTime = 0;
    SetRelativeVolume(1);
    if (sound)
        sound->Play();
    if (particleSystem)
        particleSystem->Play();
}

void Splasher::ActivateSquirt() {
    if (fingerid < 0)
        return;
    // A receiver may destroy this jet or call ForceStop while handling the message, so both are
    // checked before the next pulse is scheduled.
    const engine::Ref<Splasher> self(this);
    DispatchMessage("OnActivateSquirt", engine::Value(this));
    if (self && fingerid >= 0)
        Invoke("ActivateSquirt", WASHING_SPEED);
}

void Splasher::OnTouchReleaseAnywhere(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    // Releases of other fingers arrive here too and must not stop the jet.
    if (!t || fingerid < 0 || t->fingerId != fingerid)
        return;
    ForceStop();
}

void Splasher::LateUpdate() {
    if (deactivated)
        Fade();
}

void Splasher::Fade() {
    engine::ParticleSystem* ps = particleSystem.Get();
    if (ps) {
        auto live = ps->particles();
        const float startSpeed = ps->startSpeed.max;
        const float startRotation = ps->startRotation.max;
        for (auto& p : live) {
            // Age as a share of the lifetime: 2 s at birth with 1.5 s left gives t = 0.25. The
            // direction turns towards down as t grows, and the rotation reaches zero at t = 0.8.
            const float t = p.startLifetime > 0 ? (p.startLifetime - p.remainingLifetime) / p.startLifetime : 1.0f;
            const Vector3 dir = Vec3::Magnitude(p.velocity) > 0 ? Vec3::Normalized(p.velocity) : Vec3::down;
            p.velocity = Vec3::Slerp(dir, Vec3::down, t) * startSpeed;
            p.rotation = Mathf::Lerp(startRotation, 0.0f, 1.25f * t);
        }
        ps->SetParticles(live);
    }
    deactivationTime += engine::Time::deltaTime();
    // A rate of 30 is down to 15 after half a second and 0 after one. Without a particle system
    // the initial rate stays 0, so the fade ends on its first frame.
    const float rate = Mathf::Lerp(initialEmissionRate, 0.0f, deactivationTime);
    if (ps)
        ps->emissionRate = rate;
    SetRelativeVolume(1.0f - deactivationTime);
    if (rate <= 0) {
        deactivated = false;
        if (sound)
            sound->Stop();
        SetRelativeVolume(1);
        if (ps) {
            ps->Stop();
            ps->emissionRate = initialEmissionRate;
        }
        deactivationTime = 0;
    }
}
