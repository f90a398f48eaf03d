/*
 * Keeps the free buildings in lists by size and group, hands them out, and builds a further group
 * from the templates when a size has none left. The lists and the calls that take or return
 * buildings are static; CreateGroup alone needs a live pool, because the template lists belong to
 * the instance. A building carries its size, poolGroup and typeId, and the first two lead it back
 * to its list. GetAvailableBuilding takes a building out of its list, while GetBuilding leaves it
 * there. Awake empties the lists before Start fills them.
 */
#include "game/road/BuildingPool.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using engine::Debug;
using Size = Building::BuildingSize;

engine::Ref<BuildingPool> BuildingPool::instance;
std::vector<BuildingPool::GroupList> BuildingPool::availableBuildingsLarge;
std::vector<BuildingPool::GroupList> BuildingPool::availableBuildingsSmall;

namespace {

bool IsKnownSize(int32_t size) {
    return size == static_cast<int32_t>(Size::Large) || size == static_cast<int32_t>(Size::Small);
}

const char* SizeName(Size size) {
    return size == Size::Large ? "Large" : "Small";
}

}  // namespace

void BuildingPool::ResetClassState() {
    instance = nullptr;
    availableBuildingsLarge.clear();
    availableBuildingsSmall.clear();
}

void BuildingPool::Awake() {
    if (instance && instance.Get() != this)
        Debug::LogError("BuildingPool instance already present!");
    availableBuildingsLarge.clear();
    availableBuildingsSmall.clear();
    instance = this;
}

void BuildingPool::Start() {
    // With the default of 3 this makes groups 0, 1 and 2 of both sizes. GetAvailableBuilding and
    // GetBuilding add further groups on demand.
    for (int i = 0; i < preAllocateGroups; ++i) {
        CreateGroup(Size::Large);
        CreateGroup(Size::Small);
    }
}

std::vector<BuildingPool::GroupList>* BuildingPool::GetGroups(Size size) {
    switch (size) {
        case Size::Large:
            return &availableBuildingsLarge;
        case Size::Small:
            return &availableBuildingsSmall;
    }
    return nullptr;
}

BuildingPool::GroupList* BuildingPool::GetList(Size size, int32_t groupId) {
    std::vector<GroupList>* groups = GetGroups(size);
    if (!groups || groupId < 0 || groupId >= static_cast<int32_t>(groups->size()))
        return nullptr;
    // The pointer leads into the vector of groups, so it holds only until CreateGroup appends a
    // group of that size, which may move the lists.
    return &(*groups)[groupId];
}

void BuildingPool::CreateGroup(Size size) {
    std::vector<GroupList>* groups = GetGroups(size);
    if (!groups)
        return;
    // Read before the new list is appended, so the count is the new index: with 3 groups present
    // the new one is group 3. The list must exist before MakeAvailable looks it up below.
    const int32_t group = static_cast<int32_t>(groups->size());
    groups->emplace_back();
    const auto& prefabs = size == Size::Large ? largePrefabs : smallPrefabs;
    for (size_t t = 0; t < prefabs.size(); ++t) {
        engine::GameObject* object = engine::Templates::Instantiate(prefabs[t]);
        if (!object)
            continue;  // the template registry has logged the unknown name
        Building* building = object->GetComponent<Building>();
        if (!building) {
            Debug::LogError("BuildingPool: template " + prefabs[t].name + " has no Building");
            continue;
        }
        // Must be set before MakeAvailable, which finds the list through poolGroup. It also goes
        // by the building's own size, so a template has to stand in the list of the size its
        // Building carries.
        building->poolGroup = group;
        building->typeId = static_cast<int32_t>(t);
        MakeAvailable(building);
    }
}

Building* BuildingPool::GetAvailableBuilding(Size size) {
    std::vector<GroupList>* groups = GetGroups(size);
    if (!groups)
        return nullptr;
    for (GroupList& list : *groups) {
        // References whose building is gone are dropped first, so the front of a list that is not
        // empty can be handed out.
        std::erase_if(list, [](const engine::Ref<Building>& b) { return !b; });
        if (!list.empty()) {
            Building* building = list.front().Get();
            list.erase(list.begin());
            return building;
        }
    }
    BuildingPool* pool = instance.Get();
    if (!pool) {
        Debug::LogError(std::string("BuildingPool: no pool for a ") + SizeName(size) + " building");
        return nullptr;
    }
    // Without templates of the size a new group would be as empty as the others.
    if ((size == Size::Large ? pool->largePrefabs : pool->smallPrefabs).empty()) {
        Debug::LogError(std::string("BuildingPool: no ") + SizeName(size) + " building templates");
        return nullptr;
    }
    Debug::Log("old count " + std::to_string(groups->size()));
    pool->CreateGroup(size);
    Debug::Log("new count " + std::to_string(groups->size()));
    // Fetched after CreateGroup, since appending a group may move the lists. It is empty when no
    // template could be instantiated or none had a Building.
    GroupList& list = groups->back();
    if (list.empty())
        return nullptr;
    Building* building = list.front().Get();
    list.erase(list.begin());
    return building;
}

Building* BuildingPool::GetBuilding(int32_t typeId, int32_t groupId, int32_t size) {
    // The triple comes from the stored layout: anything outside what the pool can
    // make names no building.
    if (!IsKnownSize(size) || groupId < 0) {
        Debug::LogError("BuildingPool: no building " + std::to_string(typeId) + " in group " +
                        std::to_string(groupId) + " of size " + std::to_string(size));
        return nullptr;
    }
    const Size s = static_cast<Size>(size);
    // Not null here: IsKnownSize has let through just the two sizes that GetGroups knows.
    std::vector<GroupList>* groups = GetGroups(s);
    // A groupId of 5 with 3 groups present makes groups 3, 4 and 5, so the numbering stays without
    // gaps.
    while (static_cast<int32_t>(groups->size()) <= groupId) {
        BuildingPool* pool = instance.Get();
        if (!pool) {
            Debug::LogError("BuildingPool: no pool to make group " + std::to_string(groupId));
            return nullptr;
        }
        pool->CreateGroup(s);
    }
    // Matched by typeId and not by position: returned buildings are appended at the end, so a list
    // does not keep its template order.
    for (auto& b : (*groups)[groupId])
        if (Building* building = b.Get(); building && building->typeId == typeId)
            return building;
    return nullptr;
}

// Appends without looking for the building in the list. A caller must return it once per taking,
// or two draws could yield the same building.
void BuildingPool::MakeAvailable(Building* building) {
    GroupList* list = GetList(building->size, building->poolGroup);
    if (!list) {
        Debug::LogError("BuildingPool: " + building->name() + " belongs to no group");
        return;
    }
    list->push_back(building);
}

// A building that is not listed, such as one GetAvailableBuilding has already taken out, is left
// alone without an error.
void BuildingPool::MakeUnAvailable(Building* building) {
    GroupList* list = GetList(building->size, building->poolGroup);
    if (!list)
        return;
    auto it = std::find_if(list->begin(), list->end(),
                           [&](const engine::Ref<Building>& b) { return b == building; });
    if (it != list->end())
        list->erase(it);
}
