#pragma once
// Pieces shared by the drag tests: cameras, touch records and journal filters.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/render/Camera.h"
#include "tests/toolkit/input/ToolkitProbe.h"
#include "toolkit/input/InputDetectorTouch.h"

namespace drag_test {

inline engine::Camera* MakeMainCamera(bool orthographic, const engine::Vector3& position = {0, 0, -10}) {
    auto* go = engine::GameObject::Create("Main");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = orthographic;
    return cam;
}

inline engine::Value TouchRecord(int fingerId) {
    auto rec = std::make_shared<InputDetectorTouch>();
    rec->fingerId = fingerId;
    return engine::Value::FromRecord(rec);
}

inline engine::Vector2 ScreenOf(engine::Camera* cam, const engine::Vector3& world) {
    engine::Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// The journal since the last take, keeping only lines that end with one of the names.
inline std::vector<std::string> TakeOnly(std::initializer_list<const char*> messages) {
    std::vector<std::string> out;
    for (auto& line : toolkit_test::TakeJournal())
        for (const char* m : messages)
            if (line.size() > std::string(m).size() && line.ends_with(std::string(":") + m))
                out.push_back(line);
    return out;
}

}  // namespace drag_test
