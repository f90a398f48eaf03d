/*
 * Sends a bird off when the bus or the AI car touches its trigger or the horn sounds nearby, then
 * holds it back until it has been reset. Both causes go through TryToFly, which refuses during a
 * flight and while needReset is set. OnAnimationComplete sets that flag at the end of the flight,
 * and Update clears it after putting the bird back.
 */
#include "game/scenery/Bird.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/controls/HornButton.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Bus.h"

void Bird::describe(engine::ClassBuilder<Bird>& b) {
    b.Handler("OnAnimationComplete", &Bird::OnAnimationComplete).Handler("OnHorn", &Bird::OnHorn);
}

engine::Animation* Bird::Flight() const {
    return gameObject()->GetComponent<engine::Animation>();
}

void Bird::Start() {
    ownTransform = transform();
    if (Bus* bus = Bus::GetInstance())
        busTransform = bus->transform();
    if (AIVehicle* car = AIVehicle::GetInstance())
        carTransform = car->transform();
    // Kept so that OnDestroy takes the handler off the same button it was added to.
    horn_ = HornButton::GetInstance();
    if (HornButton* horn = horn_.Get())
        horn->onHorn.Add(this, &Bird::OnHorn);
}

void Bird::OnDestroy() {
    if (HornButton* horn = horn_.Get())
        horn->onHorn.Remove(this, &Bird::OnHorn);
}

void Bird::TryToFly() {
    engine::Animation* flight = Flight();
    // isPlaying covers a bird in the air, needReset one that has landed out of place.
    if (needReset || (flight && flight->isPlaying()))
        return;
    if (engine::AudioSource* s = flappingSound.Get())
        s->Play();
    if (engine::Animation* wings = wingAnimation.Get())
        wings->Play();
    if (flight)
        flight->Play();
}

void Bird::OnHorn() {
    engine::Transform* bus = busTransform.Get();
    if (bus && engine::Vec3::Distance(bus->position(), transform()->position()) <= hornFlyDistance)
        TryToFly();
}

void Bird::OnTriggerEnter(engine::Collider* other) {
    if (!other)
        return;
    // The bus's and the car's colliders may sit on child nodes of their objects.
    for (engine::Transform* t = other->transform(); t; t = t->parent()) {
        // t is never null inside the loop, so an empty bus or car reference cannot match.
        if (t == busTransform.Get() || t == carTransform.Get()) {
            TryToFly();
            return;
        }
    }
}

void Bird::OnAnimationComplete() {
    needReset = true;
    if (engine::Animation* wings = wingAnimation.Get())
        wings->Stop();
    if (engine::Animation* flight = Flight())
        flight->Stop();
}

void Bird::Update() {
    if (!needReset)
        return;
    engine::Transform* bus = busTransform.Get();
    // With the default of 200, a bus at 199 units keeps the bird waiting and one at 200 brings it
    // back. Without a bus it stays away.
    if (!bus || engine::Vec3::Distance(bus->position(), transform()->position()) < resetDistance)
        return;
    // Back to the start of the path, out of the bus's sight.
    if (engine::Animation* flight = Flight()) {
        // Stopping alone would leave the bird where its flight ended. Play makes the clip current,
        // Sample applies its first pose at once, and Stop keeps it from flying off again.
        flight->Play();
        flight->Sample();
        flight->Stop();
    }
    needReset = false;
}
