#pragma once
// The engine's primitive meshes and objects, for content built in code.
// Sizes follow the engine's: unit cube, sphere of diameter 1, cylinder and capsule
// 2 high and 1 across (along Y), a 10 x 10 plane facing +Y, a 1 x 1 quad facing -Z
// (towards a camera looking along +Z). All centred on the origin.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class GameObject;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

namespace Primitives {
// Shared, cached meshes (one per type for the process): modify a copy, not these.
MeshPtr SharedMesh(PrimitiveType type);
// Fresh meshes.
MeshPtr Cube();
MeshPtr Sphere(int longitudeSegments = 24, int latitudeSegments = 16);
MeshPtr Cylinder(int segments = 24);
MeshPtr Capsule(int segments = 24, int capRings = 6);
MeshPtr Plane();  // 11 x 11 vertices
MeshPtr Quad();
}  // namespace Primitives

// A new object named after the type (or `name`) with a MeshFilter holding the shared
// primitive mesh and a MeshRenderer with a new "Diffuse" material of that colour.
// No collider: physics belongs to another module.
GameObject* CreatePrimitive(PrimitiveType type, const Color& color = Color::white(),
                            const std::string& name = {});
// The same with a given material (shared by the caller's choice).
GameObject* CreatePrimitive(PrimitiveType type, MaterialPtr material, const std::string& name = {});

}  // namespace engine
