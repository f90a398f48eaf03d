#pragma once
// Makes the roadside buildings from two template lists, one per size, in groups: a
// group holds one building of every template of its size. Groups are only added, in
// the same order in every driving scene, so (template, group, size) names the same
// kind of building across scene loads.
#include <cstdint>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/road/Building.h"

class BuildingPool : public engine::Behaviour {
public:
    using GroupList = std::vector<engine::Ref<Building>>;

    static engine::Ref<BuildingPool> instance;
    // Per size, one free list per group.
    static std::vector<GroupList> availableBuildingsLarge;
    static std::vector<GroupList> availableBuildingsSmall;

    std::vector<engine::Template> largePrefabs;  // index = typeId
    std::vector<engine::Template> smallPrefabs;
    int32_t preAllocateGroups = 3;

    // Takes the first free building of the lowest group that has one, making a new
    // group when all are taken. None when there is no pool or no template of the size.
    static Building* GetAvailableBuilding(Building::BuildingSize size);
    // The free building of template typeId in group groupId (left in the free list),
    // making missing groups first; none when it is not free or the triple is not valid.
    static Building* GetBuilding(int32_t typeId, int32_t groupId, int32_t size);
    static void MakeAvailable(Building* building);
    static void MakeUnAvailable(Building* building);
    // The free list of the group, or none for an unknown size or group.
    static GroupList* GetList(Building::BuildingSize size, int32_t groupId);
    static std::vector<GroupList>* GetGroups(Building::BuildingSize size);

    void CreateGroup(Building::BuildingSize size);

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<BuildingPool>&) {}
    static void ResetClassState();
};
