/*
 * Lets components reach their object's data and lets behaviours be switched, schedule calls by
 * name and run routines. Little state lives here: object queries and messages go to the
 * GameObject, while delayed calls and routines are kept by the current world and matched back to
 * this component as their owner. Starting a routine by name first goes through ClassRegistry to
 * turn the name into a Routine.
 */
#include "engine/core/Component.h"
#include "engine/core/StateStamp.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldImpl.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Static because a reference is returned; it has to outlive the call when there is no object.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(const std::string& t) const {
    return tag() == t;
}

bool Component::SendMessage(const std::string& handler, const Value& value, bool requireReceiver) const {
    if (!gameObject_)
        return false;
    return gameObject_->SendMessage(handler, value, requireReceiver);
}

bool Component::isActiveAndEnabled() const {
    return gameObject_ && IsEnabledFlag() && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again does nothing, so the world is synced only on a real change. The
    // flag is stored before SyncComponent, which therefore sees the new state. Without a world
    // only the flag and the state stamp change.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    detail::BumpStateStamp();
    if (World::Impl* w = CurrentImplOrNull())
        w->SyncComponent(this);
}

void Behaviour::Invoke(const std::string& handler, float seconds) {
    CurrentImpl().AddInvoke(this, handler, seconds, 0, false);
}

void Behaviour::InvokeRepeating(const std::string& handler, float seconds, float repeatRate) {
    CurrentImpl().AddInvoke(this, handler, seconds, repeatRate, true);
}

void Behaviour::CancelInvoke() {
    // A null handler means no name filter; the overloads taking a name pass its address instead.
    CurrentImpl().CancelInvokes(this, nullptr);
}
void Behaviour::CancelInvoke(const std::string& handler) {
    CurrentImpl().CancelInvokes(this, &handler);
}
bool Behaviour::IsInvoking() const {
    return CurrentImpl().IsInvoking(this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& handler) const {
    return CurrentImpl().IsInvoking(this, &handler);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return CurrentImpl().StartRoutine(this, std::move(routine), {});
}

RoutineHandle Behaviour::StartCoroutine(const std::string& routineName, const Value& arg) {
    // typeid on the object gives its most derived class, and the search for the routine starts
    // there. If that exact class is not registered the start fails with an error and an empty
    // handle, even when a registered base has the routine.
    const ClassInfo* info = ClassRegistry::Find(typeid(*this));
    const auto* factory = info ? info->FindRoutine(routineName) : nullptr;
    if (!factory) {
        Debug::LogError("Coroutine '" + routineName + "' couldn't be started!");
        return {};
    }
    return CurrentImpl().StartRoutine(this, (*factory)(this, arg), routineName);
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    if (!handle)
        return;
    World::Impl& w = CurrentImpl();
    // Loops over a copy, so StopRoutine may change w.routines meanwhile. The owner check makes a
    // handle from another component's routine have no effect here.
    for (auto& s : std::vector(w.routines))
        if (s->id == handle.id && s->owner.id() == id())
            w.StopRoutine(s);
}

void Behaviour::StopCoroutine(const std::string& routineName) {
    World::Impl& w = CurrentImpl();
    // Stops every routine of this component with that name, not just the first match.
    for (auto& s : std::vector(w.routines))
        if (s->owner.id() == id() && s->name == routineName)
            w.StopRoutine(s);
}

void Behaviour::StopAllCoroutines() {
    CurrentImpl().StopRoutinesOf(this);
}

}  // namespace engine
