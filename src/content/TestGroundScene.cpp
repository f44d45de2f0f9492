#include "content/TestGroundScene.h"

#include <cmath>
#include <vector>

#include "bike/BikeSwitcher.h"
#include "bike/TorquixBikeControllerPro.h"
#include "content/BikeTemplates.h"
#include "platform/anim/CameraRig.h"
#include "platform/input/Input.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/time/Time.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Development keys: R puts the bike back at the start (and the rider back on it).
class TestGroundKeys : public engine::Component {
public:
    engine::Ref<TorquixBP_Pro::ResetBike> reset;
    Vector3 start{0.0f};
    void Update() override {
        if (!engine::Input::GetKeyDown(engine::KeyCode::R)) return;
        auto* r = reset.Get();
        auto* sw = r ? r->bikeSwitcher.Get() : nullptr;
        auto* bike = sw ? sw->GetCurrentBike() : nullptr;
        if (!bike) return;
        r->ResetCurrentBike();
        bike->transform().SetPosition(start);  // standing on its wheels, not sunk to the origin
    }
};

GameObject* Block(const char* name, const Vector3& centre, const Vector3& size, const Vector3& euler, Color c) {
    GameObject* g = engine::Primitives::Create(engine::PrimitiveType::Cube, name, nullptr, c);
    g->transform().SetPositionAndRotation(centre, engine::Quat::Euler(euler));
    g->transform().SetLocalScale(size);
    g->AddComponent<engine::BoxCollider>();
    return g;
}

// Lines on the ground every 5 m, brighter every 25 m, so speed and turns can be seen.
void GroundGrid(float halfSize) {
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<int> t;
    // Unlit, so the lines read the same from every side; the colours sit against the lit ground.
    const Color minor{0.3f, 0.33f, 0.3f, 1.0f}, major{0.72f, 0.74f, 0.68f, 1.0f};
    auto strip = [&](const Vector3& a, const Vector3& b, const Vector3& side, Color colour) {
        const int i = static_cast<int>(v.size());
        for (const Vector3& p : {a - side, a + side, b - side, b + side}) {
            v.push_back(p);
            c.push_back(colour);
        }
        t.insert(t.end(), {i, i + 2, i + 1, i + 2, i + 3, i + 1});
    };
    const float y = 0.01f;  // above the ground, below the skid marks
    for (int k = -static_cast<int>(halfSize / 5); k <= static_cast<int>(halfSize / 5); ++k) {
        const float s = static_cast<float>(k) * 5.0f;
        const bool big = k % 5 == 0;
        const float w = big ? 0.12f : 0.05f;
        // Short pieces, so no long sliver reaches behind the camera.
        for (float a = -halfSize; a < halfSize; a += 10.0f) {
            strip({s, y, a}, {s, y, a + 10.0f}, {-w, 0, 0}, big ? major : minor);
            strip({a, y, s}, {a + 10.0f, y, s}, {0, 0, w}, big ? major : minor);
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "GroundGrid";
    const size_t n = v.size();
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::vector<Vector3>(n, Vector3(0, 1, 0)));
    mesh->SetColors(std::move(c));
    mesh->SetTriangles(std::move(t));
    mesh->RecalculateBounds();
    GameObject* g = GameObject::Create("GroundGrid");
    g->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto material = engine::Material::Create("GroundGrid");
    material->doubleSided = true;
    material->unlit = true;
    g->AddComponent<engine::MeshRenderer>()->sharedMaterial = material;
}

void Build() {
    // Flat ground 600 x 600, its top at y = 0, with a grid on it, walled in so nothing rides
    // off the edge.
    Block("Ground", {0, -0.5f, 0}, {600, 1, 600}, {0, 0, 0}, {0.35f, 0.38f, 0.35f, 1});
    const Color barrier{0.6f, 0.58f, 0.55f, 1};
    Block("EdgeNorth", {0, 1.5f, 300.5f}, {602, 3, 1}, {0, 0, 0}, barrier);
    Block("EdgeSouth", {0, 1.5f, -300.5f}, {602, 3, 1}, {0, 0, 0}, barrier);
    Block("EdgeEast", {300.5f, 1.5f, 0}, {1, 3, 602}, {0, 0, 0}, barrier);
    Block("EdgeWest", {-300.5f, 1.5f, 0}, {1, 3, 602}, {0, 0, 0}, barrier);
    GroundGrid(200.0f);
    // A long 10-degree slope to the left, climbing towards +Z.
    Block("Slope", {-25, 3.0f, 60}, {10, 1, 40}, {-10, 0, 0}, {0.55f, 0.47f, 0.33f, 1});
    // A short, steep ramp to the right for jumps.
    Block("Ramp", {25, 0.6f, 40}, {6, 0.4f, 6}, {-15, 0, 0}, {0.85f, 0.55f, 0.15f, 1});
    // A wall across a side lane, and a low kerb before it.
    Block("Wall", {50, 1.5f, 30}, {20, 3, 1}, {0, 0, 0}, {0.68f, 0.66f, 0.7f, 1});
    Block("WallStripe", {50, 2.6f, 29.45f}, {20, 0.3f, 0.1f}, {0, 0, 0}, {0.8f, 0.15f, 0.12f, 1});
    Block("Kerb", {-50, 0.06f, 30}, {20, 0.12f, 0.4f}, {0, 0, 0}, {0.85f, 0.85f, 0.8f, 1});

    // Distant ground fades into the horizon instead of shimmering.
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = engine::RenderSettings::skyHorizon;
    engine::RenderSettings::fogStartDistance = 60.0f;
    engine::RenderSettings::fogEndDistance = 260.0f;

    GameObject* light = GameObject::Create("Directional Light");
    light->AddComponent<engine::Light>();
    light->transform().SetRotation(engine::Quat::Euler(50, -30, 0));

    GameObject* bike = SpawnBike(0, {0, 0, 0}, 0.0f);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPositionAndRotation({0, 4, -8}, engine::Quat::Euler(15, 0, 0));
    // The bike's own camera rig drives the picture.
    cam->AddComponent<engine::CameraBrain>();

    GameObject* tools = GameObject::Create("BikeTools");
    auto* switcher = tools->AddComponent<TorquixBP_Pro::BikeSwitcher>();
    if (bike)
        if (auto* c = bike->GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>()) switcher->bikes.push_back(c);
    auto* reset = tools->AddComponent<TorquixBP_Pro::ResetBike>();
    reset->bikeSwitcher = switcher;
    auto* keys = tools->AddComponent<TestGroundKeys>();
    keys->reset = reset;
    keys->start = {0.0f, BikeRestHeight(0) + 0.02f, 0.0f};
}

}  // namespace

void RegisterTestGroundScene() { engine::SceneManager::Register("TestGround", Build); }
