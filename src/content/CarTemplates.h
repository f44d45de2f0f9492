#pragma once
// The player car templates at "Car/Car_<id>.prefab", one per catalogue bike id, built from
// primitives on the vehicle package's car: body, windows, three parts that break off, four
// wheels, brake lights, nitro flames, the damage effects and the win camera, with the car
// twins of the bike's game components.
#include <string>

#include "platform/math/Vector.h"

namespace engine {
class GameObject;
}

void RegisterCarTemplates();

inline constexpr int kCarTemplateCount = 20;
std::string CarTemplateAddress(int id);
// Height of a car's root above the ground when it stands on its springs.
float CarRestHeight();
// Instantiates car `id` standing on `groundPoint`, heading `yawDegrees` about world up; null for
// an unknown id.
engine::GameObject* SpawnCar(int id, const engine::Vector3& groundPoint, float yawDegrees = 0.0f,
                             engine::GameObject* parent = nullptr);
