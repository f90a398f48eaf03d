/*
 * Declares a world system that owns its tweens as a list of records, with public calls to start,
 * stop and count them and private helpers, such as Advance and Apply, that take a single record.
 * The layout of Record stays out of this header, so code including it knows the type by name
 * alone.
 */
#pragma once
// Runs every tween of the world in the animate phase of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenArgs.h"

namespace engine {

class GameObject;
class Renderer;

enum class TweenKind {
    MoveTo,
    MoveBy,
    MoveFrom,
    MoveAdd,
    ScaleTo,
    ScaleBy,
    ScaleFrom,
    ScaleAdd,
    RotateTo,
    RotateBy,
    RotateFrom,
    RotateAdd,
    ColorTo,
    FadeTo,
    ValueTo,
    PunchPosition,
    PunchScale,
    ShakePosition,
};

class TweenSystem : public WorldSystem {
public:
    TweenSystem();
    // Has to be defined where Record is complete, because unique_ptr cannot delete an incomplete
    // type.
    ~TweenSystem() override;

    void Start(TweenKind kind, GameObject* target, const TweenArgs& args);

    void Animate(float dt) override;

    void StopAll();
    void Stop(GameObject* target, std::string_view type = {});
    void StopByName(std::string_view name);
    int Count(GameObject* target = nullptr, std::string_view type = {}) const;

    struct Record;

private:
    bool Advance(Record& r, float dt);
    void Begin(Record& r);
    void Apply(Record& r, float t);
    void Call(Record& r, int which, const Value& value);
    bool Alive(const Record& r) const;
    void ReplaceRunning(const Record& r);
    void Compact();

    // Each record has its own allocation, so a Record reference survives growth of the vector for
    // as long as that record stays in it.
    std::vector<std::unique_ptr<Record>> tweens_;
    uint64_t nextId_ = 1;
    int iterating_ = 0;
};

}  // namespace engine
