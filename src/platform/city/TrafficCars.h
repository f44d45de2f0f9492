#pragma once
// The traffic's cars, built from primitives: a body, a cabin and four wheels. A police car has
// two looks over its colliders: "normalModel" and "wheelNormal" (a civilian paint, shown) and
// "policeModel" and "wheelPolice" (black and white with a red and blue light bar, dark rims;
// switched off until it chases). The root is the body (1200 kg), its origin low between the
// axles; tagged "Traffic" or "Police".
#include <memory>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

class GameObject;
class Material;

// Shared materials, one per colour, so every car draws with the same few.
struct CarPalette {
    std::vector<std::shared_ptr<Material>> paints;
    std::shared_ptr<Material> policeBody, policeDoor, glass, tyre, lightRed, lightBlue;
    static CarPalette Make();
};

inline constexpr float kCarLength = 4.4f;
inline constexpr float kCarWidth = 1.8f;
// Height of a car's root above the ground when it stands on its springs.
inline constexpr float kCarRestHeight = 0.5f;

// A car at the origin, facing +Z, active, with its Rigidbody, CarController and CarWheels.
GameObject* BuildTrafficCar(bool police, int paint, const CarPalette& palette, GameObject* parent = nullptr);

}  // namespace engine
