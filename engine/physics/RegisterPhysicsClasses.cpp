/*
 * Registers the physics component types with the class registry and then has the project's layers
 * named, as one startup call.
 */
#include "engine/physics/RegisterPhysicsClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsClasses() {
    ClassRegistry::Register<Collider>("Collider");
    // The second type argument names Collider as the parent of each of the four shapes; Collider
    // and Rigidbody are registered without one.
    ClassRegistry::Register<BoxCollider, Collider>("BoxCollider");
    ClassRegistry::Register<SphereCollider, Collider>("SphereCollider");
    ClassRegistry::Register<CapsuleCollider, Collider>("CapsuleCollider");
    ClassRegistry::Register<MeshCollider, Collider>("MeshCollider");
    ClassRegistry::Register<Rigidbody>("Rigidbody");
    LayerMask::NameProjectLayers();
}

}  // namespace engine
