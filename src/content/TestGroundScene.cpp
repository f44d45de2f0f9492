#include "content/TestGroundScene.h"

#include "content/BikeTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"

using engine::GameObject;
using engine::Vector3;

namespace {

GameObject* Block(const char* name, const Vector3& centre, const Vector3& size, const Vector3& euler, engine::Color c) {
    GameObject* g = engine::Primitives::Create(engine::PrimitiveType::Cube, name, nullptr, c);
    g->transform().SetPositionAndRotation(centre, engine::Quat::Euler(euler));
    g->transform().SetLocalScale(size);
    g->AddComponent<engine::BoxCollider>();
    return g;
}

void Build() {
    // Flat ground 600 x 600, its top at y = 0.
    Block("Ground", {0, -0.5f, 0}, {600, 1, 600}, {0, 0, 0}, {0.35f, 0.38f, 0.35f, 1});
    // A long 10-degree slope to the left, climbing towards +Z.
    Block("Slope", {-25, 3.0f, 60}, {10, 1, 40}, {-10, 0, 0}, {0.5f, 0.45f, 0.35f, 1});
    // A short, steep ramp to the right for jumps.
    Block("Ramp", {25, 0.6f, 40}, {6, 0.4f, 6}, {-15, 0, 0}, {0.7f, 0.5f, 0.2f, 1});
    // A wall across a side lane.
    Block("Wall", {50, 1.5f, 30}, {20, 3, 1}, {0, 0, 0}, {0.6f, 0.6f, 0.65f, 1});

    GameObject* light = GameObject::Create("Directional Light");
    light->AddComponent<engine::Light>();
    light->transform().SetRotation(engine::Quat::Euler(50, -30, 0));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPositionAndRotation({0, 4, -8}, engine::Quat::Euler(15, 0, 0));

    SpawnBike(0, {0, 0, 0}, 0.0f);
}

}  // namespace

void RegisterTestGroundScene() { engine::SceneManager::Register("TestGround", Build); }
