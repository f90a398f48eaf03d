#pragma once
// The in-memory store that carries the driving world across scene loads: string ids
// mapped to tables of named typed values, plus the painted bus texture. It lives for
// the process (a new World starts it empty) and keeps nothing on the device.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Math.h"
#include "game/flow/MinigameType.h"

namespace engine {
class Texture2D;
}

// One table of the store: named values, each read back as the kind it was stored.
// Tables are shared: SaveGame::Save keeps the very table it is given, so a writer
// that changes its table afterwards changes what the store holds.
class SaveTable {
public:
    using Value = std::variant<std::string, int32_t, float, engine::Vector3, engine::Quaternion,
                               std::vector<int32_t>, MinigameType>;

    static std::shared_ptr<SaveTable> Create() { return std::make_shared<SaveTable>(); }

    // Replaces what was stored under the name, whatever its kind.
    void SetString(const std::string& name, const std::string& value) { values_[name] = value; }
    void SetInt(const std::string& name, int32_t value) { values_[name] = value; }
    void SetFloat(const std::string& name, float value) { values_[name] = value; }
    void SetVector3(const std::string& name, const engine::Vector3& value) { values_[name] = value; }
    void SetRotation(const std::string& name, const engine::Quaternion& value) { values_[name] = value; }
    void SetIntArray(const std::string& name, std::vector<int32_t> value) {
        values_[name] = std::move(value);
    }
    void SetMinigame(const std::string& name, MinigameType value) { values_[name] = value; }

    // None when the name is absent; none and an error line when it holds another kind.
    std::optional<std::string> GetString(const std::string& name) const { return Get<std::string>(name); }
    std::optional<int32_t> GetInt(const std::string& name) const { return Get<int32_t>(name); }
    std::optional<float> GetFloat(const std::string& name) const { return Get<float>(name); }
    std::optional<engine::Vector3> GetVector3(const std::string& name) const {
        return Get<engine::Vector3>(name);
    }
    std::optional<engine::Quaternion> GetRotation(const std::string& name) const {
        return Get<engine::Quaternion>(name);
    }
    std::optional<std::vector<int32_t>> GetIntArray(const std::string& name) const {
        return Get<std::vector<int32_t>>(name);
    }
    std::optional<MinigameType> GetMinigame(const std::string& name) const { return Get<MinigameType>(name); }

    template <class T>
    std::optional<T> Get(const std::string& name) const {
        auto it = values_.find(name);
        if (it == values_.end())
            return std::nullopt;
        if (const T* v = std::get_if<T>(&it->second))
            return *v;
        ReportWrongKind(name, it->second.index(), Value(T{}).index());
        return std::nullopt;
    }

    bool Contains(const std::string& name) const { return values_.count(name) != 0; }
    void Remove(const std::string& name) { values_.erase(name); }
    size_t Size() const { return values_.size(); }
    const std::map<std::string, Value>& Values() const { return values_; }

private:
    static void ReportWrongKind(const std::string& name, size_t stored, size_t asked);
    std::map<std::string, Value> values_;
};

using SaveTablePtr = std::shared_ptr<SaveTable>;

class SaveGame {
public:
    // The table stored under the id (the same object), or none.
    static SaveTablePtr Load(const std::string& id);
    // Stores the table itself under the id, replacing what was there. A none table
    // removes the id (a reader then keeps its defaults, as for an absent id).
    static void Save(const std::string& id, SaveTablePtr data);
    // Empties the store; the painted bus texture stays.
    static void Clear();
    // Removes the id; nothing happens when it is absent.
    static void Clear(const std::string& id);
    static bool Contains(const std::string& id);
    // Every stored id, sorted.
    static std::vector<std::string> Ids();

    // Keeps the texture as the painted bus texture (dropping the one held before,
    // unless it is the same texture) and marks it to survive scene loads.
    static void SetBusTexture(std::shared_ptr<engine::Texture2D> texture);
    static std::shared_ptr<engine::Texture2D> GetBusTexture();

    // A fresh process: no map, no texture. Registered with the world's reset registry.
    static void ResetClassState();

private:
    static std::unique_ptr<std::map<std::string, SaveTablePtr>> dataMap;
    static std::shared_ptr<engine::Texture2D> busTexture;
};
