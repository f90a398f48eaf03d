#pragma once
// Template parts of GameObject and Component (hierarchy searches, FindObjectsOfType).
// They only use GameObject; walking the tree is out of line.

namespace engine {

namespace detail {
// Pre-order: the object, then its children depth first. Without includeInactive an
// inactive object (and so its whole subtree) is left out.
void CollectHierarchy(const GameObject* root, bool includeInactive, std::vector<GameObject*>& out);
GameObject* ParentObject(const GameObject* object);
// Every live object in the loaded scenes, in creation order.
std::vector<GameObject*> ObjectsInLoadedScenes();
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> objects;
    detail::CollectHierarchy(this, includeInactive, objects);
    for (GameObject* o : objects)
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> objects;
    detail::CollectHierarchy(this, includeInactive, objects);
    std::vector<T*> out;
    for (GameObject* o : objects)
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

// Inactive objects are searched too: the callers ask for their own ancestors.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = detail::ParentObject(o))
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* o : detail::ObjectsInLoadedScenes()) {
        if (!includeInactive && !o->activeInHierarchy())
            continue;
        if (T* t = o->GetComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* o : detail::ObjectsInLoadedScenes()) {
        if (!includeInactive && !o->activeInHierarchy())
            continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
