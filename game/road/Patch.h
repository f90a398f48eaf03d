#pragma once
// A road piece of the endless road. Every patch exists once in the driving scene;
// a free one is parked at (0, 5000, 0) and waits in the free list. The chain keeps
// the current patch (the one the bus last entered), the previous one behind it and
// the waiting patches attached at the current patch's other entries.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

class EntryMarker;
class Placeholder;
class Building;
class BusStop;

class Patch : public engine::Behaviour {
public:
    using OnBusEnter = engine::Event<Patch*, EntryMarker*>;
    using OnBusExit = engine::Event<Patch*>;
    using OnActiveChange = engine::Event<Patch*, bool>;

    // Where free patches wait.
    static constexpr engine::Vector3 kParkingPosition{0.0f, 5000.0f, 0.0f};

    OnBusEnter onBusEnter;
    OnBusExit onBusExit;
    std::vector<engine::Ref<Building>> buildings;        // on the placeholders, in placeholder order
    std::vector<engine::Ref<Placeholder>> placeHolders;  // tree order, collected at start
    std::vector<engine::Ref<EntryMarker>> entries;       // tree order; entry numbers index this
    bool active = false;
    engine::Ref<engine::Transform> ownTransform;
    OnActiveChange onActiveChange;
    int32_t chosenEntry = -1;
    engine::Vector3 attachPosition{0.0f};
    engine::Vector3 attachForward{0.0f};

    // Class-wide state; a destroyed patch empties it so that every load of the
    // driving scene starts afresh.
    static OnBusEnter onBusEnterAny;
    static OnActiveChange onAnyActiveChange;                  // attachments only
    static std::vector<engine::Ref<Patch>> availablePatches;  // in the order patches became free
    static std::vector<engine::Ref<Patch>> instances;         // creation order
    static engine::Ref<Patch> currentPatch;
    static engine::Ref<Patch> previousPatch;
    static std::vector<engine::Ref<Patch>> waitingPatches;
    // Test runs only: names of patches that the next draws of GetAvailablePatch take, front
    // first, while they are free (filled by the road content from the environment).
    static inline std::vector<std::string> testDrawQueue;

    // Builds the road on the driving scene's first frame: restores the stored layout
    // ("patchglobal") or makes a fresh start at worldPosition facing forward. Returns the
    // bus stop the bus is to pull into, or none (restored, forced patch, or no stop).
    static BusStop* PlaceFirst(const engine::Vector3& worldPosition, const engine::Vector3& forward,
                               Patch* forcePatch, int32_t forceEntry);

    // Attaches this free patch by entry forceEntry (random when negative) so that the
    // entry lies at worldPosition facing against forward. Buildings come from
    // forceBuildings (index for index; a none element leaves its placeholder empty)
    // when given, else from the pool. Returns the chosen entry, or none when the patch
    // has no such entry (logged; nothing moves).
    EntryMarker* AttachAndActivate(const engine::Vector3& worldPosition, const engine::Vector3& forward,
                                   int32_t forceEntry,
                                   const std::vector<Building*>* forceBuildings = nullptr);
    // Parks the patch and gives its buildings back to the pool.
    void DeActivate();
    // Moves the chain on after the bus entered this patch through enteredEntry.
    void ReArrangePatches(EntryMarker* enteredEntry);
    // A random free patch (left in the free list), or none with an error line when no
    // patch is free.
    static Patch* GetAvailablePatch();

    // Added to each of the patch's entries.
    void OnBusEnterEntry(EntryMarker* entry);
    void OnBusExitEntry(EntryMarker* entry);

    std::vector<EntryMarker*> GetAllEntries() const;
    static std::vector<Patch*> GetWaitingPatches();
    int32_t GetChosenEntry() const { return chosenEntry; }
    static Patch* GetCurrentPatch();
    bool IsActivated() const { return active; }

    // Writes the road layout into the store under "patchglobal".
    static void Save();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<Patch>&) {}
    static void ResetClassState();

private:
    // Restores the stored layout; false (with an error line, nothing attached) when the
    // record does not fit this scene.
    static bool Restore(const class SaveTable& table);
    static BusStop* FreshStart(const engine::Vector3& worldPosition, const engine::Vector3& forward,
                               Patch* forcePatch, int32_t forceEntry);
    static Patch* FindPatchByName(const std::string& name);
    static void RemoveFrom(std::vector<engine::Ref<Patch>>& list, const Patch* patch);
};
