/*
 * Maps ids to shared tables in a static map that is created when first needed, and holds the
 * painted bus texture beside it. Load hands out the stored table itself, so a change made through
 * it is seen by later readers without another Save. The two Clear functions touch only the map,
 * while ResetClassState drops the texture too.
 */
#include "game/flow/SaveGame.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

std::unique_ptr<std::map<std::string, SaveTablePtr>> SaveGame::dataMap;
std::shared_ptr<engine::Texture2D> SaveGame::busTexture;

namespace {

// The names must follow the order of the alternatives in SaveTable::Value, since the index comes
// from the variant: index 1 is int32_t, hence "int". An alternative added without a name here is
// reported as "unknown".
const char* KindName(size_t index) {
    static const char* const names[] = {"string",   "int",       "float",   "vector",
                                        "rotation", "int array", "minigame"};
    return index < std::size(names) ? names[index] : "unknown";
}

}  // namespace

void SaveTable::ReportWrongKind(const std::string& name, size_t stored, size_t asked) {
    engine::Debug::LogError("SaveGame: value \"" + name + "\" holds a " + KindName(stored) + ", not a " +
                            KindName(asked));
}

SaveTablePtr SaveGame::Load(const std::string& id) {
    if (!dataMap)
        dataMap = std::make_unique<std::map<std::string, SaveTablePtr>>();
    auto it = dataMap->find(id);
    // Looking up with find leaves the map unchanged, so asking for an absent id does not make
    // Contains true.
    return it == dataMap->end() ? nullptr : it->second;
}

void SaveGame::Save(const std::string& id, SaveTablePtr data) {
    if (!dataMap)
        dataMap = std::make_unique<std::map<std::string, SaveTablePtr>>();
    if (!data) {
        // Erasing instead of storing a null pointer keeps Contains true only for ids that have a
        // table.
        dataMap->erase(id);
        return;
    }
    (*dataMap)[id] = std::move(data);
}

void SaveGame::Clear() {
    // Tables still held elsewhere live on through their shared pointers, but are no longer
    // reachable by id.
    dataMap = std::make_unique<std::map<std::string, SaveTablePtr>>();
}

void SaveGame::Clear(const std::string& id) {
    if (dataMap)
        dataMap->erase(id);
}

bool SaveGame::Contains(const std::string& id) {
    return dataMap && dataMap->count(id) != 0;
}

std::vector<std::string> SaveGame::Ids() {
    std::vector<std::string> ids;
    if (dataMap)
        for (const auto& [id, table] : *dataMap) ids.push_back(id);
    return ids;
}

void SaveGame::SetBusTexture(std::shared_ptr<engine::Texture2D> texture) {
    // The painting minigame hands over a new texture each time; handing back the one
    // held must not drop it.
    busTexture = std::move(texture);
    // A null texture just releases the held one; there is no size to log and nothing to keep
    // across scenes.
    if (!busTexture)
        return;
    engine::Debug::Log("Saving bus texture " + std::to_string(busTexture->width()) + "," +
                       std::to_string(busTexture->height()));
    busTexture->DontDestroyOnLoad();
}

std::shared_ptr<engine::Texture2D> SaveGame::GetBusTexture() {
    return busTexture;
}

void SaveGame::ResetClassState() {
    dataMap.reset();
    busTexture.reset();
}
