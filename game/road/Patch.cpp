/*
 * Lays an endless road by moving a fixed set of patches around the bus. PlaceFirst builds the
 * first stretch, from the stored layout or afresh; from then on a bus entering a patch triggers
 * ReArrangePatches, which parks what is no longer needed and attaches free patches at the other
 * entries. AttachAndActivate and DeActivate move a patch out of and back into the static free
 * list, and currentPatch, previousPatch and waitingPatches describe the chain. Save records the
 * arguments of each active patch's attachment, and Restore checks the whole record before it
 * repeats those calls.
 */
#include "game/road/Patch.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Random.h"
#include "game/flow/SaveGame.h"
#include "game/road/Building.h"
#include "game/road/BuildingPool.h"
#include "game/road/EntryMarker.h"
#include "game/road/Placeholder.h"
#include "game/situations/BusStop.h"
#include "toolkit/Mathf2.h"

using engine::Debug;
using engine::Vector3;

Patch::OnBusEnter Patch::onBusEnterAny;
Patch::OnActiveChange Patch::onAnyActiveChange;
std::vector<engine::Ref<Patch>> Patch::availablePatches;
std::vector<engine::Ref<Patch>> Patch::instances;
engine::Ref<Patch> Patch::currentPatch;
engine::Ref<Patch> Patch::previousPatch;
std::vector<engine::Ref<Patch>> Patch::waitingPatches;

namespace {

// The class-wide lists exist from the first patch of a scene until a patch is
// destroyed; the next scene's first patch starts them afresh.
bool classListsLive = false;

// The key under which Save writes and PlaceFirst reads; the two must agree or a stored layout is
// not found.
const char* kLayoutId = "patchglobal";

std::string NameOf(const Patch* patch) {
    return patch ? patch->ToString() : std::string();
}

std::string FormatFloat(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

std::string FormatVector(const Vector3& v) {
    return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ")";
}

std::string FormatValue(const SaveTable::Value& value) {
    // std::visit needs an overload for every alternative of SaveTable::Value, so a type added
    // there has to be handled here too.
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FormatFloat(f); }
        std::string operator()(const Vector3& v) const { return FormatVector(v); }
        std::string operator()(const engine::Quaternion& q) const {
            return "(" + FormatFloat(q.x) + ", " + FormatFloat(q.y) + ", " + FormatFloat(q.z) + ", " +
                   FormatFloat(q.w) + ")";
        }
        std::string operator()(const std::vector<int32_t>& a) const {
            std::string out;
            for (size_t i = 0; i < a.size(); ++i) out += (i ? "," : "") + std::to_string(a[i]);
            return out;
        }
        std::string operator()(MinigameType m) const { return std::to_string(static_cast<int>(m)); }
    };
    return std::visit(Visitor{}, value);
}

bool Contains(const std::vector<engine::Ref<Patch>>& list, const Patch* patch) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<Patch>& p) { return p == patch; });
}

// Drops the height and scales to length 1, so that slopes do not affect the turn of a patch: (3,
// 7, 4) becomes (0.6, 0, 0.8). The input needs a horizontal part to give a direction.
Vector3 Flatten(const Vector3& v) {
    return engine::Vec3::Normalized(Vector3(v.x, 0.0f, v.z));
}

}  // namespace

// Goes further than OnDestroy, which leaves waitingPatches filled.
void Patch::ResetClassState() {
    onBusEnterAny.Clear();
    onAnyActiveChange.Clear();
    availablePatches.clear();
    instances.clear();
    waitingPatches.clear();
    currentPatch = nullptr;
    previousPatch = nullptr;
    classListsLive = false;
}

void Patch::Awake() {
    // The first patch to wake clears what the last scene left behind; the patches after it find
    // the flag set and just add themselves.
    if (!classListsLive) {
        waitingPatches.clear();
        availablePatches.clear();
        instances.clear();
        classListsLive = true;
    }
    instances.push_back(this);
    availablePatches.push_back(this);
}

void Patch::Start() {
    buildings.clear();
    ownTransform = transform();
    placeHolders.clear();
    for (Placeholder* p : GetComponentsInChildren<Placeholder>(true)) placeHolders.push_back(p);
    entries.clear();
    // chosenEntry and the stored entry number are indexes into this list. Reordering the markers
    // within a patch would make an existing record attach it by a different entry.
    for (EntryMarker* e : GetComponentsInChildren<EntryMarker>(true)) entries.push_back(e);
    Debug::Log("Patch " + name() + " getting entries");
    for (auto& ref : entries) {
        EntryMarker* entry = ref.Get();
        Debug::Log("Adding " + entry->ToString());
        entry->onBusEnter.Add(this, &Patch::OnBusEnterEntry);
        entry->onBusExit.Add(this, &Patch::OnBusExitEntry);
    }
    transform()->SetPosition(kParkingPosition);
}

void Patch::OnDestroy() {
    // Waiting patches stay listed until the next scene's first patch: that is when
    // the lists are made anew.
    onAnyActiveChange.Clear();
    onBusEnterAny.Clear();
    availablePatches.clear();
    instances.clear();
    currentPatch = nullptr;
    previousPatch = nullptr;
    classListsLive = false;
}

// Removes the first match. A patch that is not in the list is no error, which lets FreshStart and
// Restore call this without checking.
void Patch::RemoveFrom(std::vector<engine::Ref<Patch>>& list, const Patch* patch) {
    auto it = std::find_if(list.begin(), list.end(), [&](const engine::Ref<Patch>& p) { return p == patch; });
    if (it != list.end())
        list.erase(it);
}

EntryMarker* Patch::AttachAndActivate(const Vector3& worldPosition, const Vector3& forward,
                                      int32_t forceEntry, const std::vector<Building*>* forceBuildings) {
    if (!Contains(availablePatches, this))
        Debug::LogError("AttachAndActivate while not available");
    const int entryCount = static_cast<int>(entries.size());
    // Scene or record data that names no entry of this patch: nothing can be
    // attached, and nothing moves.
    if (entryCount == 0 || forceEntry >= entryCount) {
        Debug::LogError("Patch " + name() + ": no entry " + std::to_string(forceEntry) + " of " +
                        std::to_string(entryCount) + " to attach by");
        return nullptr;
    }
    active = true;
    const Vector3 d = Flatten(forward);
    // A negative number asks for a random entry. With 3 entries the bounds handed over are 0 and
    // 2.
    if (forceEntry < 0)
        forceEntry = Mathf2::BetterRandomInt(0, entryCount - 1);
    chosenEntry = forceEntry;
    // The three arguments are kept as used, with the direction already flattened and the entry
    // already drawn, so that Save can store them and Restore can repeat this same attachment.
    attachPosition = worldPosition;
    attachForward = d;
    const bool dev = engine::Application::isDebugBuild();
    if (dev)
        Debug::Log("RESETTING " + name());
    // All markers are armed again, since an earlier use may have left them spent. The speed bump
    // is switched on at the chosen entry alone.
    for (int i = 0; i < entryCount; ++i) {
        if (EntryMarker* e = entries[i].Get()) {
            e->ToggleSpeedBump(i == chosenEntry);
            e->Reset();
        }
    }

    EntryMarker* chosen = entries[chosenEntry].Get();
    engine::Transform* own = transform();
    // A marker's forward points out of its patch, so its reverse points inward. The turn below
    // brings that inward direction onto d, the way the road runs on.
    const Vector3 back = -chosen->GetTransform()->forward();
    float angle = engine::Vec3::Angle(d, back);
    if (dev)
        Debug::Log("Patch: AttachAndActivate " + FormatFloat(angle) + " " + name());
    // Angle gives no sign, so the cross product supplies it. With d = (0, 0, 1) and back = (1, 0,
    // 0) the y part is 1, so the turn is -90 degrees and takes back onto d. For opposite
    // directions it is 0 and the half turn works either way.
    if (engine::Vec3::Cross(d, back).y > 0.0f)
        angle = -angle;
    // Added to the present orientation: a parked patch keeps its last one.
    own->Rotate(Vector3(0.0f, angle, 0.0f), engine::Space::Self);
    // The marker's position must be read after the turn, which has moved it. With the patch at (0,
    // 5000, 0), the marker at (10, 5000, 0) and the target (100, 0, 50), the shift is (90, -5000,
    // 50), and the marker lands on the target.
    own->SetPosition(own->position() + (worldPosition - chosen->GetTransform()->position()));

    // The index pairs placeholders with forceBuildings, so a null element has to keep its place
    // there. The list {a, null, c} puts a on spot 0 and c on spot 2, while the member buildings
    // holds just a and c.
    for (size_t k = 0; k < placeHolders.size(); ++k) {
        Placeholder* spot = placeHolders[k].Get();
        if (!spot)
            continue;
        Building* building = nullptr;
        if (forceBuildings)
            building = k < forceBuildings->size() ? (*forceBuildings)[k] : nullptr;
        else
            building = BuildingPool::GetAvailableBuilding(spot->GetSize());
        if (!building)
            continue;
        buildings.push_back(building);
        building->AttachTo(spot);
    }

    onActiveChange.Raise(this, true);
    onAnyActiveChange.Raise(this, true);
    // After the events: their handlers still find the patch in the free list.
    RemoveFrom(availablePatches, this);
    return chosen;
}

// Meant for an attached patch, once per attachment: the patch is appended to the free list without
// a check, so a second call would list it twice. The free list is updated before the event, so
// handlers already see the patch as free.
void Patch::DeActivate() {
    if (engine::Application::isDebugBuild())
        Debug::Log("Patch: DeActivate ");
    transform()->SetPosition(kParkingPosition);
    active = false;
    for (auto& b : buildings)
        if (Building* building = b.Get())
            building->Detach();
    buildings.clear();
    availablePatches.push_back(this);
    onActiveChange.Raise(this, false);
}

Patch* Patch::GetAvailablePatch() {
    const int count = static_cast<int>(availablePatches.size());
    if (count == 0) {
        // The draw below would index an empty list.
        Debug::LogError("GetAvailablePatch: no free patch left");
        return nullptr;
    }
    // Each name is used up when it is looked at, free or not. With the queue {A, B} and just B
    // free, A is dropped, B is returned and the queue is empty. When no name fits, the random draw
    // decides.
    while (!testDrawQueue.empty()) {
        const std::string wanted = testDrawQueue.front();
        testDrawQueue.erase(testDrawQueue.begin());
        for (auto& p : availablePatches)
            if (p && p->name() == wanted) {
                Debug::Log("GetAvailablePatch: test draw " + wanted);
                return p.Get();
            }
    }
    const int index = Mathf2::BetterRandomInt(0, count - 1);
    Debug::Log("GetAvailablePatch: " + std::to_string(count));
    if (engine::Application::isDebugBuild())
        for (auto& p : availablePatches) Debug::Log("available: " + (p ? p->name() : std::string()));
    // The patch stays listed until AttachAndActivate takes it out, so a second draw before that
    // could return the same one.
    return availablePatches[index].Get();
}

// Parks old patches first, then shifts the chain, then fills the open entries. Example: current is
// A, previous is Z, B and C are waiting, and the bus enters B. Z and C are parked, A stays
// attached as the previous patch, B becomes current, and free patches go to B's other entries.
void Patch::ReArrangePatches(EntryMarker* enteredEntry) {
    if (!active)
        Debug::LogError("Bus entered but am not active!");
    // Parking comes before the draws below, so a patch parked here can be attached again in the
    // same call. On a fresh start there is no previous patch and this step is skipped.
    if (Patch* previous = previousPatch.Get()) {
        Debug::Log("Cleaning up previous patch " + NameOf(previous));
        if (previous == this)
            Debug::LogError("Trying to clean ourselves!");
        else
            previous->DeActivate();
    }
    const auto waiting = waitingPatches;  // parking raises events; their handlers may look at the list
    // The entered patch is normally in this list itself; it is spared because the bus is now on
    // it.
    for (auto& w : waiting)
        if (Patch* p = w.Get(); p && p != this)
            p->DeActivate();
    previousPatch = currentPatch;
    Debug::Log("Set previousPatch: " + NameOf(previousPatch.Get()));
    currentPatch = this;
    Debug::Log("Set currentPatch: " + NameOf(this));
    waitingPatches.clear();

    // The entered entry is left out because the road the bus came by joins there. On a fresh start
    // nothing lies there yet, and FreshStart attaches a patch itself.
    for (auto& ref : entries) {
        EntryMarker* entry = ref.Get();
        if (!entry || entry == enteredEntry)
            continue;
        Patch* next = GetAvailablePatch();
        if (!next) {
            Debug::LogError("Patch " + name() + ": entry " + entry->name() + " stays open, no free patch");
            continue;
        }
        if (next == this) {
            Debug::LogError("Trying to reattach ourselves!");
            continue;
        }
        // The marker's forward points out of this patch, which is the direction in which the next
        // one has to continue. A successful attachment removes that patch from the free list, so
        // the next turn of the loop cannot draw it again.
        engine::Transform* t = entry->GetTransform();
        if (next->AttachAndActivate(t->position(), t->forward(), -1, nullptr))
            waitingPatches.push_back(next);
    }
}

void Patch::OnBusEnterEntry(EntryMarker* entry) {
    // The events come before the rearrangement, so their handlers still find the old current
    // patch, and the waiting patches are not yet parked.
    onBusEnter.Raise(this, entry);
    onBusEnterAny.Raise(this, entry);
    Debug::Log("bus entered patch " + NameOf(this));
    ReArrangePatches(entry);
}

// Just passes the report on. The chain moves when the bus enters the next patch, not when it
// leaves this one.
void Patch::OnBusExitEntry(EntryMarker* /*entry*/) {
    onBusExit.Raise(this);
}

std::vector<EntryMarker*> Patch::GetAllEntries() const {
    std::vector<EntryMarker*> out;
    for (auto& e : entries)
        if (EntryMarker* m = e.Get())
            out.push_back(m);
    return out;
}

std::vector<Patch*> Patch::GetWaitingPatches() {
    std::vector<Patch*> out;
    for (auto& p : waitingPatches)
        if (Patch* patch = p.Get())
            out.push_back(patch);
    return out;
}

Patch* Patch::GetCurrentPatch() {
    return currentPatch.Get();
}

// The first match in creation order wins. Stored layouts refer to patches by name, so the names
// have to be unique within the scene.
Patch* Patch::FindPatchByName(const std::string& name) {
    for (auto& p : instances)
        if (Patch* patch = p.Get(); patch && patch->name() == name)
            return patch;
    return nullptr;
}

BusStop* Patch::PlaceFirst(const Vector3& worldPosition, const Vector3& forward, Patch* forcePatch,
                           int32_t forceEntry) {
    if (SaveTablePtr table = SaveGame::Load(kLayoutId)) {
        // A failed Restore has attached nothing and left the chain as it was, so the fresh start
        // can follow directly. After a successful one the position, direction and forced patch
        // passed in are not used.
        if (Restore(*table))
            return nullptr;
        Debug::LogError("Patch: the stored road layout does not fit this scene, starting afresh");
    }
    return FreshStart(worldPosition, forward, forcePatch, forceEntry);
}

BusStop* Patch::FreshStart(const Vector3& worldPosition, const Vector3& forward, Patch* forcePatch,
                           int32_t forceEntry) {
    BusStop* stop = nullptr;
    std::vector<BusStop*> stops;
    for (const auto& ref : BusStop::instances)
        if (BusStop* s = ref.Get(); s && s->GetPatch())
            stops.push_back(s);
    if (!stops.empty()) {
        stop = stops[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(stops.size())))];
        // In the editor a stop marked preferForTesting replaces the random pick; if several are
        // marked, the last one in the list wins.
        if (engine::Application::isEditor())
            for (BusStop* s : stops)
                if (s->preferForTesting)
                    stop = s;
    }
    // A forced patch goes before the patch of the chosen stop, and a random free patch is used
    // when there is neither.
    Patch* first = forcePatch ? forcePatch : (stop ? stop->GetPatch() : nullptr);
    if (!first) {
        Debug::Log("PlaceFirst: no bus stop in the scene, starting on a free patch");
        first = GetAvailablePatch();
        if (!first)
            return nullptr;
    }
    EntryMarker* entered = first->AttachAndActivate(worldPosition, forward, forceEntry, nullptr);
    if (!entered)
        return nullptr;
    RemoveFrom(availablePatches, first);
    // The chain is still empty, so this makes the first patch current and fills its entries except
    // the one the bus starts at.
    first->ReArrangePatches(entered);

    // Fills the entry that ReArrangePatches has left out, so the road also goes on behind the bus.
    // This runs last, so the entries ahead get the free patches first.
    const int count = static_cast<int>(availablePatches.size());
    if (count == 0) {
        Debug::LogError("PlaceFirst: no free patch left for behind the bus");
    } else {
        Patch* behind = availablePatches[Mathf2::BetterRandomInt(0, count - 1)].Get();
        engine::Transform* t = entered->GetTransform();
        // Listed as waiting and not as previous: when the bus enters the next patch ahead, this
        // one is parked with the other unused ones and the first patch becomes previous.
        if (behind && behind->AttachAndActivate(t->position(), t->forward(), -1, nullptr))
            waitingPatches.push_back(behind);
    }
    // With a forced patch the chosen stop may lie on another patch, so none is reported.
    return forcePatch ? nullptr : stop;
}

void Patch::Save() {
    auto table = SaveTable::Create();
    Patch* current = currentPatch.Get();
    if (!current) {
        // Nothing was placed (the scene is left before its first frame): a record
        // without a current patch could not be restored, and an older one would
        // bring back a road that is not there.
        Debug::LogError("Patch: Save without a current patch, no road layout stored");
        SaveGame::Save(kLayoutId, nullptr);
        return;
    }
    table->SetString("currentpatch", current->name());
    if (Patch* previous = previousPatch.Get())
        table->SetString("previouspatch", previous->name());
    int i = 0;
    for (auto& ref : instances) {
        Patch* patch = ref.Get();
        if (!patch || !patch->active)
            continue;
        // The number counts written patches, not instances, because Restore stops at the first
        // missing key. With A inactive and B and C active, B becomes activepatch0 and C
        // activepatch1.
        const std::string key = "activepatch" + std::to_string(i);
        table->SetString(key, patch->name());
        table->SetInt(key + "entry", patch->chosenEntry);
        table->SetVector3(key + "position", patch->attachPosition);
        table->SetVector3(key + "forward", patch->attachForward);
        int j = 0;
        for (auto& b : patch->buildings) {
            Building* building = b.Get();
            if (!building)
                continue;
            // The order type, group, size is the one in which Restore hands the three values to
            // GetBuilding. The first building of the first patch is stored under activepatch0b0.
            table->SetIntArray(key + "b" + std::to_string(j),
                               {building->typeId, building->poolGroup, static_cast<int32_t>(building->size)});
            ++j;
        }
        ++i;
    }
    if (engine::Application::isDebugBuild())
        for (const auto& [k, v] : table->Values()) Debug::Log("saved " + k + " = " + FormatValue(v));
    SaveGame::Save(kLayoutId, table);
}

bool Patch::Restore(const SaveTable& table) {
    struct Planned {
        Patch* patch;
        Vector3 position;
        Vector3 forward;
        int32_t entry;
        std::vector<std::vector<int32_t>> buildings;  // type, group, size
    };

    // Everything is checked before anything is attached, so that a record that does
    // not fit this scene leaves no half-built road behind.
    auto currentName = table.GetString("currentpatch");
    Patch* current = currentName ? FindPatchByName(*currentName) : nullptr;
    if (!current) {
        Debug::LogError("Patch: stored current patch '" + currentName.value_or("") + "' not found");
        return false;
    }
    Patch* previous = nullptr;
    // A missing entry is valid, since there is no previous patch until the bus has entered a
    // second one. A name that is stored but not found rejects the record.
    if (auto previousName = table.GetString("previouspatch")) {
        previous = FindPatchByName(*previousName);
        if (!previous) {
            Debug::LogError("Patch: stored previous patch '" + *previousName + "' not found");
            return false;
        }
    }

    std::vector<Planned> plan;
    // Runs until a key is missing. It relies on the gapless numbering in Save, as does the inner
    // loop over the buildings.
    for (int i = 0;; ++i) {
        const std::string key = "activepatch" + std::to_string(i);
        if (!table.Contains(key))
            break;
        auto name = table.GetString(key);
        auto position = table.GetVector3(key + "position");
        auto forward = table.GetVector3(key + "forward");
        auto entry = table.GetInt(key + "entry");
        if (!name || !position || !forward || !entry) {
            Debug::LogError("Patch: stored patch " + std::to_string(i) + " is incomplete");
            return false;
        }
        Debug::Log("restoring patch " + *name);
        std::vector<std::vector<int32_t>> found;
        for (int j = 0;; ++j) {
            const std::string bkey = key + "b" + std::to_string(j);
            if (!table.Contains(bkey))
                break;
            auto triple = table.GetIntArray(bkey);
            if (!triple || triple->size() != 3) {
                Debug::LogError("Patch: stored building " + bkey + " is not three integers");
                return false;
            }
            found.push_back(*triple);
        }
        Debug::Log("locating patch " + *name);
        Patch* patch = FindPatchByName(*name);
        if (!patch) {
            Debug::LogError("Patch: stored patch '" + *name + "' not found");
            return false;
        }
        // Buildings and placeholders are paired by index, so their numbers must be equal.
        if (found.size() != patch->placeHolders.size()) {
            Debug::LogError("Amount of buildings does not match amount of placeholders");
            return false;
        }
        // Negative numbers are refused here because AttachAndActivate would take them as a request
        // for a random entry.
        if (*entry < 0 || *entry >= static_cast<int32_t>(patch->entries.size())) {
            Debug::LogError("Patch: stored entry " + std::to_string(*entry) + " of " + *name +
                            " does not exist");
            return false;
        }
        plan.push_back({patch, *position, *forward, *entry, std::move(found)});
    }

    // From here on the state changes. The chain is set before the attachments, so handlers of
    // their events already see the restored current and previous patch.
    currentPatch = current;
    previousPatch = previous;
    waitingPatches.clear();
    for (auto& p : plan) {
        // Looked up patch by patch: a building an earlier patch took is no longer free
        // and leaves its placeholder empty.
        std::vector<Building*> buildings;
        // A building that cannot be found is kept as a null element, so the ones after it stay on
        // their own placeholders.
        for (const auto& t : p.buildings) buildings.push_back(BuildingPool::GetBuilding(t[0], t[1], t[2]));
        p.patch->AttachAndActivate(p.position, p.forward, p.entry, &buildings);
        if (p.patch != current)
            waitingPatches.push_back(p.patch);
        Debug::Log("restoring patch " + p.patch->name());
    }
    // The loop adds all patches but the current one, the previous one included. With A current, B
    // previous and C and D also stored, the list goes from B, C, D to C, D. If B stayed in it, the
    // next rearrangement would park it twice.
    RemoveFrom(waitingPatches, previous);
    RemoveFrom(waitingPatches, current);

    Debug::Log("Restore complete:");
    Debug::Log("currentPatch: " + NameOf(currentPatch.Get()));
    Debug::Log("previousPatch: " + NameOf(previousPatch.Get()));
    for (auto& w : waitingPatches) Debug::Log("waiting: " + NameOf(w.Get()));
    for (auto& a : availablePatches) Debug::Log("available: " + NameOf(a.Get()));
    return true;
}
