#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"

namespace engine {

class Transform;

class GameObject final : public Object {
public:
    // Creates an active object in the scene being built, else the active scene.
    static GameObject* Create(const std::string& name = "GameObject");
    static GameObject* Create(const std::string& name, Transform* parent);

    const std::string& name() const override { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayer(const std::string& layerName);  // unknown names log an error and keep the layer

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;

    Transform* transform() const { return transform_; }
    Scene scene() const;
    // Survives single scene loads (DontDestroyOnLoad moves the root into the persistent scene).
    bool persistent() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        static_cast<Component*>(raw)->callbacks_ = detail::FrameCallbacksOf<T>();
        AttachComponent(std::move(c));
        return raw;
    }
    // By registered type name; nullptr and an error line for an unknown name.
    Component* AddComponent(const std::string& typeName);

    template <class T>
    T* GetComponent() const {
        for (auto* c : components_)
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto* c : components_)
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<Component*>& components() const { return components_; }

    // Reaches every component of this object whose class (or a base) registered the
    // handler, disabled ones too, over a snapshot: receivers may destroy themselves or
    // others. No receiver is only an error (a log line) when requireReceiver is set.
    // Returns whether any receiver was found.
    bool SendMessage(const std::string& handler, const Value& value = {}, bool requireReceiver = false);
    // This object and its descendants (active ones only, as the engine does).
    void BroadcastMessage(const std::string& handler, const Value& value = {}, bool requireReceiver = false);

    // First active object with this name in the loaded scenes, or nullptr.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    GameObject();
    void AttachComponent(std::unique_ptr<Component> c);

    std::string name_ = "GameObject";
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // activeSelf of this object and every ancestor; kept by SetActive and SetParent.
    bool activeInHierarchy_ = true;
    void RefreshActiveInHierarchy();
    Transform* transform_ = nullptr;
    std::vector<Component*> components_;  // transform first
    std::vector<std::unique_ptr<Component>> owned_;
    int sceneHandle_ = 0;
    int worldIndex_ = -1;  // place in the world's creation-order list
    bool dying_ = false;   // OnDisable/OnDestroy of its tree being delivered
};

// Deferred to the end of the frame (or after `delay` seconds of scaled time).
void Destroy(Object* object, float delay = 0.0f);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);
inline void DontDestroyOnLoad(Component* c) {
    DontDestroyOnLoad(c->gameObject());
}

// Objects of a type in the loaded scenes, in creation order (active objects and
// enabled-or-not components on active objects, as the engine does).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/GameObject.inl"

// Most users of GameObject walk its transform.
#include "engine/core/Transform.h"
