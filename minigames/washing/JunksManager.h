#pragma once
// The junk step: junk drawn from the templates at every placeholder; the step ends
// when the bin has swallowed every piece.
#include <string>
#include <vector>

#include "minigames/washing/StepStateDispatcher.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine
class DirtyBus;
class Junk;
class Trashbin;

class JunksManager : public StepStateDispatcher {
public:
    std::vector<std::string> junkTemplates;  // template names
    std::vector<engine::Ref<engine::Transform>> placeholders;
    engine::Ref<DirtyBus> bus;
    engine::Ref<Trashbin> trashbin;
    std::vector<std::string> rdmSelection;
    std::vector<engine::Ref<Junk>> junks;
    int junkCount = 0;
    engine::Ref<engine::AudioSource> sound;

    void InitStep() override;
    void OnJunkInTrash(const engine::Value& junk);
    void DestroyTrash(const engine::Value& junk);

    void Start() override;

    static void describe(engine::ClassBuilder<JunksManager>& b);

private:
    std::vector<engine::ObjectId> swallowed_;
};
