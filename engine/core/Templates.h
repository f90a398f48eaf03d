#pragma once
// Named object templates (what packaged prefabs would hold): builders that create an
// object tree and return its root. Instantiate runs the builder; Awake runs at once.
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;

using TemplateBuilder = std::function<GameObject*()>;

// A field that names a template (the game's prefab references).
struct Template {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

class Templates {
public:
    static void Register(const std::string& name, TemplateBuilder builder);
    static bool Exists(const std::string& name);
    // nullptr and an error line for an unknown name.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    static GameObject* Instantiate(const std::string& name, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    static GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
        return Instantiate(t.name, parent);
    }
};

}  // namespace engine
