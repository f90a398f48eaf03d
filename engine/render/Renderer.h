#pragma once
// Base of everything drawn: materials, sorting, world bounds and visibility.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Transform;

class Renderer : public Behaviour {
public:
    // What draws it, fixed at construction (passes switch on it instead of casting).
    enum class Kind : uint8_t { Other, Mesh, Line, Particles };

    Renderer() : Renderer(Kind::Other) {}
    ~Renderer() override;
    Kind kind() const { return kind_; }

    // Shared materials are used as they are, possibly by many renderers.
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(MaterialPtr material);
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);

    // This renderer's own material: on first access the shared one is copied (named
    // "<name> (Instance)") and replaces it in this renderer only. Null without material.
    MaterialPtr material();
    // Makes `material` this renderer's own first material (no copy on the next access).
    void SetMaterial(MaterialPtr material);
    // All slots, each copied on first access as above.
    std::vector<MaterialPtr> materials();
    void SetMaterials(std::vector<MaterialPtr> materials);

    // World-space bounds of what is drawn.
    virtual Bounds bounds() const;
    // Seen by at least one enabled camera at the last visibility pass.
    bool isVisible() const { return visible_; }

    int sortingOrder = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName = "Default";

    // Flags only; nothing casts shadows or samples probes.
    bool castShadows = true;
    bool receiveShadows = true;
    bool useLightProbes = false;
    Ref<Transform> probeAnchor;
    int lightmapIndex = -1;

    // Every renderer of the process in creation order (enabled or not).
    // Live ones only: not those destroyed (or being destroyed) this frame.
    static std::vector<Renderer*> All();
    // Every renderer not yet freed, destroyed ones included, without a copy: for passes
    // that run no game code while they read it.
    static const std::vector<Renderer*>& Registered();
    // Bumped whenever a renderer is made or freed.
    static uint64_t registryVersion();

protected:
    explicit Renderer(Kind kind);

private:
    friend class RenderSystem;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> ownInstance_;  // per slot: the material is this renderer's copy
    uint64_t serial_ = 0;  // creation order: the order visibility changes are delivered in
    Kind kind_ = Kind::Other;
    bool visible_ = false;
};

}  // namespace engine
