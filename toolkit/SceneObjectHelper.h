#pragma once
// Finders of components in the loaded scenes.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class SceneObjectHelper {
public:
    // The first active object of type T in the loaded scenes, or nullptr.
    template <class T>
    static T* FindObjectByType() {
        return engine::FindObjectOfType<T>();
    }
    template <class T>
    static std::vector<T*> FindObjectsByType() {
        return engine::FindObjectsOfType<T>();
    }
    template <class T>
    static std::vector<T*> FindObjectsByTypeAsList() {
        return engine::FindObjectsOfType<T>();
    }
    // For each direct child, in child order, its T when it has one.
    template <class T>
    static std::vector<T*> GetComponentsInDirectChildren(const engine::GameObject* object) {
        std::vector<T*> found;
        if (!object)
            return found;
        for (engine::Transform* child : object->transform()->children())
            if (T* c = child->gameObject()->GetComponent<T>())
                found.push_back(c);
        return found;
    }
};
