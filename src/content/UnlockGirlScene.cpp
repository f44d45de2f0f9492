/*
 * Registers a builder that sets the whole scene up in code: state manager and UI root first, then
 * the street and stage, the UnlockGirlManager, a bike, the girl, the light and the camera. The
 * manager learns of the others through the fields assigned here (motorTest, girl, camGirl). The
 * bike is a display piece with its physics and controller off.
 */
#include "content/UnlockGirlScene.h"

#include "base/GameStateManager.h"
#include "bike/GirlCustom.h"
#include "bike/TorquixBikeControllerPro.h"
#include "content/BikeTemplates.h"
#include "content/GirlModels.h"
#include "content/ui/UIRootBuilder.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "screens/UIUnlockGirl.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Shared by the stage's shape and by the places of the bike and the girl, so changing it moves
// them together.
constexpr float kStageTop = 0.15f;

GameObject* Block(const char* name, Vector3 pos, Vector3 size, Color c,
                  engine::PrimitiveType type = engine::PrimitiveType::Cube) {
    GameObject* g = engine::Primitives::Create(type, name, nullptr, c);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalScale(size);
    return g;
}

// A show piece: the bike stands still on the stage.
GameObject* ShowBike(int id) {
    GameObject* bike = SpawnBike(id, {0.2f, kStageTop, 0.4f}, 60.0f);
    if (!bike) return nullptr;
    // A kinematic body without gravity keeps the pose it was spawned in instead of falling or
    // being pushed off the stage.
    if (auto* rb = bike->GetComponent<engine::Rigidbody>()) {
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
    }
    if (auto* c = bike->GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>()) c->SetEnabled(false);
    return bike;
}

void Build() {
    // A later copy of the state manager removes itself, so a scene started on its own has one too.
    GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
    BuildUIRoot();
    engine::RenderSettings::ambientLight = {0.34f, 0.34f, 0.46f, 1.0f};
    Block("Street", {0, -0.05f, 0}, {40, 0.1f, 40}, {0.16f, 0.17f, 0.2f, 1});
    Block("Kerb", {0, 0.08f, 4}, {40, 0.16f, 1}, {0.5f, 0.5f, 0.52f, 1});
    // Height and red tint both grow with x, so the blocks differ: 7.6 high with red 0.10 at x =
    // -12, 12.4 high with red 0.34 at x = 12.
    for (float x : {-12.0f, -4.0f, 4.0f, 12.0f})
        Block("Building", {x, 5, 10}, {7, 10 + x * 0.2f, 6}, {0.22f + 0.01f * x, 0.24f, 0.34f, 1});
    Block("Sign", {0, 3.2f, 6.9f}, {6, 1, 0.1f}, {1.0f, 0.54f, 0.12f, 1});
    // Centre and y scale are both half of kStageTop (0.075). With a cylinder two units tall at
    // scale 1 that spans 0 to 0.15, so its top meets the feet and wheels.
    Block("Stage", {-0.5f, kStageTop * 0.5f, 0.2f}, {5.0f, kStageTop * 0.5f, 4.2f}, {0.36f, 0.14f, 0.3f, 1},
          engine::PrimitiveType::Cylinder);
    // Wider than the stage by 0.2 and lower at the top, so it shows as a ring round the foot.
    Block("StageRim", {-0.5f, kStageTop * 0.5f - 0.01f, 0.2f}, {5.2f, kStageTop * 0.5f - 0.02f, 4.4f},
          {1.0f, 0.5f, 0.75f, 1}, engine::PrimitiveType::Cylinder);

    auto* manager = GameObject::Create("UnlockGirlManager")->AddComponent<UnlockGirlManager>();
    // On the first run the trial bike waits on the stage; later the player's own bike does.
    if (PlayerPreb::FirstTimeOpenGame() == 0) {
        if (GameObject* trial = ShowBike(UserDataManager::kTrialCar)) {
            // Starts hidden; the manager holds it through motorTest.
            trial->SetActive(false);
            manager->motorTest = trial;
        }
    } else {
        // motorTest is not assigned on this path.
        ShowBike(UserDataManager::Instance()->GetCurrentItemUserUse(ItemType::Car));
    }
    GirlCustom* girl = BuildStandingGirl(nullptr, "girl");
    girl->isNotLoad = true;
    girl->transform().SetPositionAndRotation({-1.6f, kStageTop, -0.5f}, engine::Quat::Euler(0.0f, 205.0f, 0.0f));
    manager->girl = girl;

    GameObject* light = GameObject::Create("Directional Light");
    light->AddComponent<engine::Light>()->intensity = 0.85f;
    light->transform().SetRotation(engine::Quat::Euler(40, -30, 0));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<engine::Camera>();
    c->clearFlags = engine::CameraClearFlags::SolidColor;
    c->backgroundColor = {0.05f, 0.06f, 0.12f, 1};
    // The popup's cards take the right of the screen: the stage is framed on the left.
    const Vector3 eye{-2.3f, 1.55f, -4.6f}, aim{1.0f, 0.85f, 0.0f};
    // LookRotation takes a direction, here (3.3, -0.7, 4.6). It passes right of the stage's centre
    // at x = -0.5, which moves the stage to the left of the picture.
    cam->transform().SetPositionAndRotation(eye, engine::Quat::LookRotation(aim - eye));
    manager->camGirl = cam;
}

}  // namespace

void RegisterUnlockGirlScene() { engine::SceneManager::Register("UnlockGirl", Build); }
