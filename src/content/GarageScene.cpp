/*
 * Builds the garage out of primitives, lights, virtual cameras and particle systems.
 * RegisterGarageScene hands Build to the scene manager, and Build then creates the objects in one
 * pass. Views fills the camera switcher's table, which has to happen before Build asks the
 * switcher for its first state. GaraManager comes last because it receives pointers to the camera,
 * spots, effects and companion made before it.
 */
#include "content/GarageScene.h"
#include "content/RiderBuilder.h"

#include "base/GameStateManager.h"
#include "bike/GirlCustom.h"
#include "content/GirlModels.h"
#include "content/ui/UIRootBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/anim/CameraRig.h"
#include "screens/GaraCameraSwitcher.h"
#include "screens/GaraManager.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

GameObject* Box(const char* name, GameObject* parent, Vector3 pos, Vector3 size, Color c,
                engine::PrimitiveType type = engine::PrimitiveType::Cube) {
    GameObject* g = engine::Primitives::Create(type, name, parent, c);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalScale(size);
    return g;
}

// Heights are centres, so each piece sits at half its own height: the floor, 0.1 thick at -0.05,
// has its top at y = 0, and a wall 8 high at 4 spans 0 to 8. The stripe ends at z 7.875, just
// short of the back wall's face at 7.9, so the two surfaces don't coincide. The -z side has no
// wall.
void Room(GameObject* room) {
    const Color floor{0.2f, 0.21f, 0.25f, 1}, wall{0.3f, 0.32f, 0.38f, 1}, trim{1.0f, 0.54f, 0.12f, 1};
    Box("Floor", room, {0, -0.05f, 0}, {24, 0.1f, 24}, floor);
    Box("BackWall", room, {0, 4, 8}, {24, 8, 0.2f}, wall);
    Box("LeftWall", room, {-9, 4, 0}, {0.2f, 8, 24}, wall);
    Box("RightWall", room, {9, 4, 0}, {0.2f, 8, 24}, wall);
    Box("Stripe", room, {0, 1.2f, 7.85f}, {24, 0.12f, 0.05f}, trim);
    Box("Shelf", room, {-6, 1.0f, 7.2f}, {3, 2, 1.2f}, {0.42f, 0.3f, 0.2f, 1});
    Box("Toolbox", room, {6.2f, 0.6f, 7.0f}, {1.6f, 1.2f, 1.0f}, {0.75f, 0.15f, 0.15f, 1});
    for (float x : {-4.0f, 0.0f, 4.0f}) Box("Lamp", room, {x, 7.6f, 2}, {2.5f, 0.1f, 0.5f}, {1.0f, 0.98f, 0.9f, 1});
}

// Garage views: position, aim and field of view (metres; the stand's top is the origin's height
// 0.25). Each is a virtual camera under the switcher, looking at its own aim point.
struct Pose {
    engine::Vector3 position;
    // A point in the world, not a direction or an offset from position.
    engine::Vector3 lookAt;
    float fieldOfView = 50.0f;
};

// The poses are tied to the places Build uses: the bike spot at the origin and the rider at x 2.4,
// z 0.4. Character, for example, aims at x 3.7, which is 1.3 to the rider's right. Moving either
// place means moving these poses too.
void Views(GaraCameraSwitcher& s) {
    using P = Pose;
    auto set = [&](CameraType t, P p) {
        GameObject* go = GameObject::Create(std::string("Cam") + ToString(t), s.gameObject());
        go->transform().SetPosition(p.position);
        // The aim is a child of its camera, so the camera is placed first; moving it afterwards
        // would drag the aim along.
        GameObject* aim = GameObject::Create("aim", go);
        aim->transform().SetPosition(p.lookAt);
        auto* view = go->AddComponent<engine::VirtualCamera>();
        view->LookAt = aim;
        view->fieldOfView = p.fieldOfView;
        view->priority = GaraCameraSwitcher::kIdlePriority;
        // The slot is the enum's value, so a new CameraType needs its own set call below to get a
        // view.
        s.views[static_cast<size_t>(t)] = view;
    };
    set(CameraType::Car, P{{-3.6f, 1.7f, -3.6f}, {0.0f, 0.7f, 0.0f}, 45.0f});
    set(CameraType::Wheel, P{{-2.2f, 0.8f, -0.9f}, {0.0f, 0.55f, 0.75f}, 40.0f});
    set(CameraType::DishBrake, P{{-1.6f, 0.7f, 1.0f}, {0.0f, 0.55f, 0.8f}, 35.0f});
    set(CameraType::FreeLook, P{{-4.8f, 2.6f, -1.5f}, {0.0f, 0.6f, 0.0f}, 50.0f});
    set(CameraType::Skin, P{{-3.2f, 1.4f, 0.3f}, {0.0f, 0.8f, 0.0f}, 45.0f});
    // The store's panel fills the right of the screen, so its views aim right of the rider and
    // frame them in the left third.
    set(CameraType::Character, P{{3.2f, 1.5f, -3.4f}, {3.7f, 1.0f, 0.4f}, 45.0f});
    set(CameraType::Face, P{{2.55f, 1.75f, -1.0f}, {2.75f, 1.65f, 0.4f}, 35.0f});
    set(CameraType::FirstTimeCam, P{{1.0f, 1.6f, -3.8f}, {2.0f, 1.0f, 0.4f}, 45.0f});
    set(CameraType::Smoke, P{{-3.4f, 1.0f, -2.6f}, {0.0f, 0.4f, -1.0f}, 45.0f});
}

void Build() {
    // A later copy of the state manager removes itself, so a scene started on its own has one too.
    GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
    BuildUIRoot();
    // Fog and ambient light are static settings, so both are set here rather than relying on what
    // an earlier scene chose.
    engine::RenderSettings::fog = false;
    engine::RenderSettings::ambientLight = {0.42f, 0.44f, 0.5f, 1.0f};
    GameObject* room = GameObject::Create("GarageRoom");
    Room(room);
    GameObject* stand = Box("Stand", room, {0, 0.12f, 0}, {3.2f, 0.25f, 3.2f}, {0.12f, 0.13f, 0.16f, 1},
                            engine::PrimitiveType::Cylinder);
    (void)stand;
    GameObject* spot = GameObject::Create("carSpot");
    // Level with the stand's top; a change to the stand's height has to be repeated here.
    spot->transform().SetLocalPosition({0.0f, 0.25f, 0.0f});
    GameObject* riderPos = GameObject::Create("characterPos");
    // Half a turn makes the rider face -z, the side the Character, Face and FirstTimeCam views
    // look from.
    riderPos->transform().SetPositionAndRotation({2.4f, 0.0f, 0.4f}, engine::Quat::Euler(0.0f, 180.0f, 0.0f));

    GameObject* light = GameObject::Create("Directional Light");
    light->AddComponent<engine::Light>()->intensity = 1.1f;
    light->transform().SetRotation(engine::Quat::Euler(55.0f, 30.0f, 0.0f));

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.08f, 0.09f, 0.12f, 1.0f};

    GameObject* switcherGo = GameObject::Create("GaraCameraSwitcher");
    auto* switcher = switcherGo->AddComponent<GaraCameraSwitcher>();
    // Despite its name, this field takes the scene's real camera.
    switcher->animator = cam;
    Views(*switcher);
    switcher->SwitchState(CameraType::Car);
    camGo->AddComponent<engine::CameraBrain>()->defaultBlendTime = 0.45f;

    GameObject* fx = GameObject::Create("upgradeFx", spot);
    auto* upgrade = fx->AddComponent<engine::ParticleSystem>();
    // Silent until started, then a single burst: 0.5 at a rate of 80 gives about 40 particles.
    upgrade->playOnAwake = false;
    upgrade->loop = false;
    upgrade->duration = 0.5f;
    upgrade->emissionRate = 80.0f;
    upgrade->startColor = {1.0f, 0.8f, 0.2f, 1.0f};
    // Tips the local +z axis to point straight up.
    fx->transform().SetLocalRotation(engine::Quat::Euler(-90.0f, 0.0f, 0.0f));
    GameObject* heal = GameObject::Create("healFx", spot);
    auto* healPs = heal->AddComponent<engine::ParticleSystem>();
    healPs->playOnAwake = false;
    healPs->loop = false;
    healPs->duration = 0.6f;
    healPs->emissionRate = 60.0f;
    healPs->startColor = {0.3f, 1.0f, 0.45f, 1.0f};
    heal->transform().SetLocalRotation(engine::Quat::Euler(-90.0f, 0.0f, 0.0f));

    GameObject* reveal = GameObject::Create("timeline");
    reveal->AddComponent<engine::Light>()->intensity = 0.6f;
    // Yaw -150 is half a turn from the main light's 30, so this one shines from the opposite side.
    reveal->transform().SetRotation(engine::Quat::Euler(20.0f, -150.0f, 0.0f));
    reveal->SetActive(false);

    // The fields are filled after AddComponent returns, so nothing that runs during the attach can
    // use them.
    auto* manager = GameObject::Create("GaraManager")->AddComponent<GaraManager>();
    manager->camGara = cam;
    manager->garaCameraSwitcher = switcher;
    manager->carSpot = spot;
    manager->characterPos = riderPos;
    // The companion stands by the rider, turned to the camera.
    GirlCustom* girl = BuildStandingGirl(nullptr, "girl");
    // Yaw 230 faces about (-0.77, -0.64) in x and z, almost exactly towards the Car view at (-3.6,
    // -3.6).
    girl->transform().SetPositionAndRotation({1.75f, 0.0f, 0.95f}, engine::Quat::Euler(0.0f, 230.0f, 0.0f));
    manager->girl = girl;
    manager->upgradeFx = upgrade;
    manager->healFx = healPs;
    manager->timeline = reveal;
}

}  // namespace

void RegisterGarageScene() {
    engine::SceneManager::Register("Garage", Build);
    // A template already registered under this address is kept, so a repeated call doesn't
    // register the rider twice.
    if (!engine::Templates::Exists(GaraManager::kCharacterAddress))
        engine::Templates::Register(GaraManager::kCharacterAddress, BuildStandingRider);
}
