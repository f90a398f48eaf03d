#pragma once
// Makes every animal passenger of the driving scene in groups (one animal per template
// and group) and hands free ones out; typeId and poolGroup name one animal for the run.
#include <cstdint>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

class DrivingGameAnimal;

class DrivingGameAnimalPool : public engine::Behaviour {
public:
    // A stored passenger naming a group beyond this is bad store data, not a reason to
    // build thousands of animals.
    static constexpr int kMaxGroups = 64;

    std::vector<engine::Template> prefabs;
    int32_t preAllocate = 4;
    std::vector<engine::Ref<DrivingGameAnimal>> availableAnimalsCopy;

    static inline std::vector<std::vector<engine::Ref<DrivingGameAnimal>>> availableAnimals;
    static inline engine::Ref<DrivingGameAnimalPool> instance;

    // A random free animal of the lowest group that has one (it stays in its free list
    // until placed); a new group when none is free; none with an error line when there
    // is no pool or it has no templates.
    static DrivingGameAnimal* GetAvailableAnimal();
    // The free animal of that template in that group (groups are made up to it), or none.
    static DrivingGameAnimal* GetAnimal(int typeId, int groupId);
    static void MakeAvailable(DrivingGameAnimal* animal);
    static void MakeUnAvailable(DrivingGameAnimal* animal);
    void CreateGroup();

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<DrivingGameAnimalPool>&) {}
    static void ResetClassState() {
        availableAnimals.clear();
        instance = nullptr;
    }
};
