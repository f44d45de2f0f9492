#pragma once
// The engine's primitive shapes, centred on the origin: a unit cube, a sphere of diameter 1,
// a cylinder and a capsule 2 high and 1 across (along Y), a 10 x 10 plane facing up, a 1 x 1
// quad facing -Z, and a unit wedge (a ramp rising towards +Z).
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class GameObject;

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Wedge };

class Primitives {
public:
    // One shared, unchanging mesh per shape.
    static std::shared_ptr<Mesh> Get(PrimitiveType type);
    // A fresh mesh the caller may change.
    static std::shared_ptr<Mesh> Make(PrimitiveType type);
    // An object with a filter on the shared mesh and a renderer with the material (a plain
    // material of `color` when none is given). No collider: physics adds its own.
    static GameObject* Create(PrimitiveType type, std::string name, GameObject* parent = nullptr,
                              Color color = Color::white(), std::shared_ptr<Material> material = nullptr);
};

}  // namespace engine
