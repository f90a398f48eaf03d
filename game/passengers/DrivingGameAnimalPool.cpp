/*
 * Keeps the free animals in one list per group, shared by the whole class, with the index of a
 * list equal to the poolGroup of its animals. Start makes the first groups and the two getters add
 * more when needed. A getter only looks an animal up; MakeUnAvailable takes it off its list and
 * MakeAvailable puts it back. New groups go at the end, so the numbers of earlier ones stay valid.
 */
#include "game/passengers/DrivingGameAnimalPool.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "toolkit/Mathf2.h"

using engine::Debug;

void DrivingGameAnimalPool::Awake() {
    if (instance) {
        Debug::LogError("Other DrivingGameAnimalPool already present!");
        return;
    }
    instance = this;
    availableAnimals.clear();
}

void DrivingGameAnimalPool::Start() {
    for (int i = 0; i < preAllocate; ++i) CreateGroup();
    // A snapshot of the first group's handles, which later placings do not change.
    if (!availableAnimals.empty())
        availableAnimalsCopy = availableAnimals[0];
}

void DrivingGameAnimalPool::CreateGroup() {
    const int index = static_cast<int>(availableAnimals.size());
    availableAnimals.emplace_back();
    for (size_t i = 0; i < prefabs.size(); ++i) {
        engine::GameObject* o = engine::Templates::Instantiate(prefabs[i]);
        DrivingGameAnimal* animal = o ? o->GetComponent<DrivingGameAnimal>() : nullptr;
        if (!animal) {
            Debug::LogError("DrivingGameAnimalPool: template '" + prefabs[i].name + "' gives no animal");
            continue;
        }
        o->SetName(prefabs[i].name + "_" + std::to_string(index));
        // The template's index, even when an earlier one failed: if template 1 of three gives no
        // animal, the group holds types 0 and 2. The group number must be set before
        // MakeAvailable, which refuses the default of -1.
        animal->typeId = static_cast<int32_t>(i);
        animal->poolGroup = index;
        MakeAvailable(animal);
    }
    Debug::Log("created group " + std::to_string(index));
}

DrivingGameAnimal* DrivingGameAnimalPool::GetAvailableAnimal() {
    // The first pass searches the groups there are; the second runs after one was added.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& group : availableAnimals) {
            // Dead handles go first, so that the draw from 0 to n - 1 is made among live animals.
            std::erase_if(group, [](const engine::Ref<DrivingGameAnimal>& a) { return !a; });
            if (group.empty())
                continue;
            const int n = static_cast<int>(group.size());
            return group[static_cast<size_t>(Mathf2::BetterRandomInt(0, n - 1))].Get();
        }
        DrivingGameAnimalPool* pool = instance.Get();
        // Without templates a new group stays empty, and growing would never end.
        if (!pool || pool->prefabs.empty()) {
            Debug::LogError("DrivingGameAnimalPool: no free animal and no templates to make one");
            return nullptr;
        }
        pool->CreateGroup();
    }
    Debug::LogError("DrivingGameAnimalPool: a new group gave no free animal");
    return nullptr;
}

DrivingGameAnimal* DrivingGameAnimalPool::GetAnimal(int typeId, int groupId) {
    if (groupId < 0 || groupId >= kMaxGroups) {
        Debug::LogError("DrivingGameAnimalPool.GetAnimal: group " + std::to_string(groupId) +
                        " is out of range");
        return nullptr;
    }
    DrivingGameAnimalPool* pool = instance.Get();
    // With four groups, asking for group 5 makes groups 4 and 5. CreateGroup adds a list even when
    // its templates give no animal, so the loop ends.
    while (groupId >= static_cast<int>(availableAnimals.size())) {
        if (!pool || pool->prefabs.empty()) {
            Debug::LogError("DrivingGameAnimalPool.GetAnimal: no pool with templates to make group " +
                            std::to_string(groupId));
            return nullptr;
        }
        pool->CreateGroup();
    }
    Debug::Log("using group " + std::to_string(groupId));
    for (auto& a : availableAnimals[static_cast<size_t>(groupId)])
        if (DrivingGameAnimal* animal = a.Get(); animal && animal->typeId == typeId)
            return animal;
    // Also the answer when the animal exists but is in use, since the lists hold the free ones.
    return nullptr;
}

void DrivingGameAnimalPool::MakeAvailable(DrivingGameAnimal* animal) {
    if (!animal)
        return;
    if (animal->poolGroup < 0 || animal->poolGroup >= static_cast<int>(availableAnimals.size())) {
        Debug::LogError("DrivingGameAnimalPool: " + animal->gameObject()->name() + " has no group " +
                        std::to_string(animal->poolGroup));
        return;
    }
    // Each call adds an entry while MakeUnAvailable takes out one, so the two must be called in
    // turn for an animal.
    availableAnimals[static_cast<size_t>(animal->poolGroup)].emplace_back(animal);
}

void DrivingGameAnimalPool::MakeUnAvailable(DrivingGameAnimal* animal) {
    if (!animal || animal->poolGroup < 0 || animal->poolGroup >= static_cast<int>(availableAnimals.size()))
        return;
    auto& group = availableAnimals[static_cast<size_t>(animal->poolGroup)];
    // By id: an animal being destroyed no longer resolves through its handle.
    const engine::ObjectId id = engine::Ref<DrivingGameAnimal>(animal).id();
    auto it = std::find_if(group.begin(), group.end(),
                           [id](const engine::Ref<DrivingGameAnimal>& a) { return a.id() == id; });
    if (it != group.end())
        group.erase(it);
}
