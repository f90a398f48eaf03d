/*
 * Keeps the process-wide list of renderers and each renderer's material slots. Construction takes
 * a serial, joins the list and raises the registry version; destruction leaves the list and raises
 * it again. RenderSystem compares that version with the one its lists were built at. materials_
 * and ownInstance_ run in parallel, so whatever changes the length of one must change the other.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LiveInstances.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
LiveInstances<Renderer>& allRenderers() {
    static LiveInstances<Renderer> all;
    return all;
}

// Raised on creation and on freeing alike: RenderSystem's lists hold raw pointers, and a missed
// change would leave a freed renderer in them.
uint64_t g_registryVersion = 0;
uint64_t g_nextSerial = 0;
}  // namespace

Renderer::Renderer(Kind kind) : serial_(++g_nextSerial), kind_(kind) {
    allRenderers().Add(this);
    ++g_registryVersion;
    RenderSystem::Ensure();
}

Renderer::~Renderer() {
    allRenderers().Remove(this);
    ++g_registryVersion;
}

uint64_t Renderer::registryVersion() {
    return g_registryVersion;
}

std::vector<Renderer*> Renderer::All() { return allRenderers().Live(); }
const std::vector<Renderer*>& Renderer::Registered() { return allRenderers().Registered(); }

// Touches slot 0 only; further slots keep their materials and flags.
void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        ownInstance_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        ownInstance_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    ownInstance_.assign(materials_.size(), false);
}

// With a shared "Wood" in slot 0, the first call stores and returns a copy named "Wood
// (Instance)"; later calls return that same copy until the slot is set again.
MaterialPtr Renderer::material() {
    if (materials_.empty() || !materials_[0])
        return nullptr;
    if (!ownInstance_[0]) {
        auto copy = std::make_shared<Material>(*materials_[0]);
        copy->SetName(materials_[0]->name() + " (Instance)");
        materials_[0] = std::move(copy);
        ownInstance_[0] = true;
    }
    return materials_[0];
}

void Renderer::SetMaterial(MaterialPtr material) {
    SetSharedMaterial(std::move(material));
    // SetSharedMaterial has made sure slot 0 exists, so the index is valid even if the renderer
    // had no materials. An empty slot is not marked as owned.
    ownInstance_[0] = materials_[0] != nullptr;
}

std::vector<MaterialPtr> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (!materials_[i] || ownInstance_[i])
            continue;
        auto copy = std::make_shared<Material>(*materials_[i]);
        copy->SetName(materials_[i]->name() + " (Instance)");
        materials_[i] = std::move(copy);
        ownInstance_[i] = true;
    }
    return materials_;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    ownInstance_.resize(materials_.size());
    // resize keeps old flags, so each one is written again here.
    for (size_t i = 0; i < materials_.size(); ++i) ownInstance_[i] = materials_[i] != nullptr;
}

// The base has no geometry: a zero-size box at the transform's position, or at the origin without
// a transform.
Bounds Renderer::bounds() const {
    Transform* t = transform();
    return Bounds(t ? t->position() : Vector3(0), Vector3(0));
}

}  // namespace engine
