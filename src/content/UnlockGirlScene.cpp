#include "content/UnlockGirlScene.h"

#include "content/BikeTemplates.h"
#include "base/GameStateManager.h"
#include "content/ui/UIRootBuilder.h"
#include "bike/TorquixBikeControllerPro.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "screens/UIInstance.h"
#include "screens/UITryMotor.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

void UnlockGirlScene::Start() {
    if (PlayerPreb::FirstTimeOpenGame() != 0) return;
    if (UIInstance* ui = UIInstance::Instance())
        if (UITryMotor* intro = ui->uITryMotor.Get()) intro->Init();
}

namespace {
GameObject* Block(const char* name, Vector3 pos, Vector3 size, Color c) {
    GameObject* g = engine::Primitives::Create(engine::PrimitiveType::Cube, name, nullptr, c);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalScale(size);
    return g;
}

void Build() {
    // A later copy of the state manager removes itself, so a scene started on its own has one too.
    GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
    BuildUIRoot();
    engine::RenderSettings::ambientLight = {0.3f, 0.32f, 0.42f, 1.0f};
    Block("Street", {0, -0.05f, 0}, {40, 0.1f, 40}, {0.16f, 0.17f, 0.2f, 1});
    Block("Kerb", {0, 0.08f, 4}, {40, 0.16f, 1}, {0.5f, 0.5f, 0.52f, 1});
    for (float x : {-12.0f, -4.0f, 4.0f, 12.0f})
        Block("Building", {x, 5, 10}, {7, 10 + x * 0.2f, 6}, {0.22f + 0.01f * x, 0.24f, 0.34f, 1});
    Block("Sign", {0, 3.2f, 6.9f}, {6, 1, 0.1f}, {1.0f, 0.54f, 0.12f, 1});
    // The trial bike waits at the kerb (a show piece: it is not ridden here).
    if (GameObject* bike = SpawnBike(UserDataManager::kTrialCar, {0, 0, 0}, 60.0f)) {
        if (auto* rb = bike->GetComponent<engine::Rigidbody>()) {
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
        }
        if (auto* c = bike->GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>()) c->SetEnabled(false);
    }
    GameObject* light = GameObject::Create("Directional Light");
    light->AddComponent<engine::Light>()->intensity = 0.8f;
    light->transform().SetRotation(engine::Quat::Euler(40, -40, 0));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<engine::Camera>();
    c->clearFlags = engine::CameraClearFlags::SolidColor;
    c->backgroundColor = {0.05f, 0.06f, 0.12f, 1};
    cam->transform().SetPositionAndRotation({-3.5f, 1.8f, -4.5f}, engine::Quat::LookRotation(Vector3{3.5f, -1.0f, 4.5f}));
    GameObject::Create("UnlockGirlScene")->AddComponent<UnlockGirlScene>();
}
}  // namespace

void RegisterUnlockGirlScene() { engine::SceneManager::Register("UnlockGirl", Build); }
