#pragma once
// The traffic's cars, built from primitives: a body, a cabin and four wheels (the tyres one
// skinned mesh on the wheels' models, so they steer and ride the springs in a single draw). A police car has
// two looks over its colliders: "normalModel" and "wheelNormal" (a civilian paint, shown) and
// "policeModel" and "wheelPolice" (black and white with a red and blue light bar, dark rims;
// switched off until it chases). The root is the body (1200 kg), its origin low between the
// axles; tagged "Traffic" or "Police".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

class GameObject;
class Material;
class Mesh;

// Shared materials, one per colour. A car draws its boxes as one mesh coloured per vertex with
// the white `parts` material, and its four tyres as one more: two draws a car. The merged
// meshes are shared by every car of the same paint.
struct CarPalette {
    std::vector<std::shared_ptr<Material>> paints;
    std::shared_ptr<Material> policeBody, policeDoor, glass, tyre, lightRed, lightBlue;
    std::shared_ptr<Material> parts;
    std::shared_ptr<std::map<std::string, std::shared_ptr<Mesh>>> meshes;
    static CarPalette Make();
};

inline constexpr float kCarLength = 4.4f;
inline constexpr float kCarWidth = 1.8f;
// Height of a car's root above the ground when it stands on its springs.
inline constexpr float kCarRestHeight = 0.5f;

// A car at the origin, facing +Z, active, with its Rigidbody, CarController and CarWheels.
GameObject* BuildTrafficCar(bool police, int paint, const CarPalette& palette, GameObject* parent = nullptr);

}  // namespace engine
