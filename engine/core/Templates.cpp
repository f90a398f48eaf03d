/*
 * Keeps template builders by name in the current world and runs them on request. Both Instantiate
 * overloads go through Build, which looks the name up and runs the builder inside a batch. The
 * root gets its name, parent and pose before the batch ends, so Awake sees the final ones.
 */
#include "engine/core/Templates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldImpl.h"

namespace engine {

void Templates::Register(const std::string& name, TemplateBuilder builder) {
    // A name already registered gets the new builder.
    CurrentImpl().templates[name] = std::move(builder);
}

bool Templates::Exists(const std::string& name) {
    World::Impl* w = CurrentImplOrNull();
    return w && w->templates.count(name) > 0;
}

namespace {

// Builds the whole tree first, then every Awake/OnEnable of it, before returning.
GameObject* Build(const std::string& name, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
    World::Impl& w = CurrentImpl();
    auto it = w.templates.find(name);
    if (it == w.templates.end()) {
        Debug::LogError("Instantiate: no template named '" + name + "'");
        return nullptr;
    }
    // A copy, since a builder that registers its own name again would replace the stored function
    // while it runs.
    TemplateBuilder builder = it->second;
    // A Ref, not a plain pointer: code run by EndBatch may destroy the root, and the result is
    // then nullptr.
    Ref<GameObject> root;
    w.BeginBatch();
    World::Impl::CallSafely([&] { root = builder(); });
    if (GameObject* go = root.Get()) {
        go->SetName(go->name() + "(Clone)");
        if (parent)
            go->transform()->SetParent(parent, false);
        // Position and rotation are world values, so they come after the parent, through which
        // they are converted.
        if (position)
            go->transform()->SetPosition(*position);
        if (rotation)
            go->transform()->SetRotation(*rotation);
    }
    w.EndBatch();
    if (!root.Get())
        Debug::LogError("Instantiate: template '" + name + "' built no object");
    return root.Get();
}

}  // namespace

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    return Build(name, parent, nullptr, nullptr);
}

GameObject* Templates::Instantiate(const std::string& name, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent) {
    return Build(name, parent, &position, &rotation);
}

}  // namespace engine
