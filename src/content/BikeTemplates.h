#pragma once
// The 20 bike templates at "Motor/Motor_<id>.prefab", built from primitives, plus the
// skid-mark and tyre-smoke templates they use.
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace engine {
class GameObject;
}

void RegisterBikeTemplates();

inline constexpr int kBikeTemplateCount = 20;
std::string BikeTemplateAddress(int id);
// The loose bike a crash leaves behind.
std::string DummyBikeAddress(int id);
// The body colour of bike `id` (grey for an unknown id), for its thumbnail.
engine::Color BikePaint(int id);
// Height of a bike's root above the ground when it rests on its suspension.
float BikeRestHeight(int id);
// Instantiates bike `id` standing on `groundPoint`, heading `yawDegrees` about world up.
engine::GameObject* SpawnBike(int id, const engine::Vector3& groundPoint, float yawDegrees = 0.0f,
                              engine::GameObject* parent = nullptr);
