// The mission levels' templates, built from the checked level files; the robber mission's
// police car; the bike's guide arrow; the city's five mission managers and the HUD's timer.
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "bike/TorquixBikeControllerPro.h"
#include "city/DirectionArrow.h"
#include "city/GameManager.h"
#include "city/LevelManager.h"
#include "city/MissionManager.h"
#include "city/MissionTriggers.h"
#include "city/UIGamePlayManager.h"
#include "content/BigCityScene.h"
#include "content/MissionLevels.h"
#include "content/ui/Theme.h"
#include "data/UserDataManager.h"
#include "platform/anim/CameraRig.h"
#include "platform/anim/Timeline.h"
#include "platform/app/AppHooks.h"
#include "platform/city/AIDriver.h"
#include "platform/city/CarController.h"
#include "platform/city/TrafficCars.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/UIInstance.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Each manager's time limit in seconds (editor values in the original): enough for the
// longest level of the type at a fair pace, with room for a fall or two.
constexpr int kRopeBankSeconds = 60;
constexpr int kShipperSeconds = 120;
constexpr int kRadaSeconds = 120;
constexpr int kZigZagSeconds = 90;

const Color kFinish{0.95f, 0.8f, 0.15f, 1.0f};
const Color kCheck{0.2f, 0.75f, 0.95f, 1.0f};
const Color kGate{0.95f, 0.35f, 0.15f, 1.0f};
const Color kRamp{0.95f, 0.55f, 0.15f, 1.0f};
const Color kStart{0.3f, 0.9f, 0.4f, 1.0f};

// Heading in degrees, as the level files give it, turned about the vertical axis.
engine::Quaternion Yaw(float deg) { return engine::Quat::Euler(0.0f, deg, 0.0f); }

// Takes the level's pose as it stands, while Piece sets local values. Parts added under the
// returned object therefore turn and move with the marker.
GameObject* At(const std::string& name, GameObject* parent, const LevelPose& pose) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetPositionAndRotation(pose.position, Yaw(pose.yaw));
    return g;
}

GameObject* Piece(engine::PrimitiveType type, const std::string& name, GameObject* parent, const Color& colour,
                  const Vector3& local, const Vector3& scale) {
    GameObject* g = engine::Primitives::Create(type, name, parent, colour);
    g->transform().SetLocalPosition(local);
    g->transform().SetLocalScale(scale);
    return g;
}

// The box is lifted by half its height so that it stands on the object's origin: a height of 8
// puts the centre at 4 and spans 0 to 8.
engine::BoxCollider* Trigger(GameObject* g, const Vector3& size) {
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
    box->SetIsTrigger(true);
    return box;
}

// An arch of two posts and a banner `width` across.
void Arch(GameObject* parent, float width, float height, const Color& colour) {
    // Width is measured between the post centres. At 12 the posts stand at -6 and 6 with outer
    // faces at 6.4, and the banner, 12.8 long, ends flush with them.
    const float h = width * 0.5f;
    Piece(engine::PrimitiveType::Cube, "postL", parent, colour, {-h, height * 0.5f, 0}, {0.8f, height, 0.8f});
    Piece(engine::PrimitiveType::Cube, "postR", parent, colour, {h, height * 0.5f, 0}, {0.8f, height, 0.8f});
    Piece(engine::PrimitiveType::Cube, "banner", parent, colour, {0, height, 0}, {width + 0.8f, 1.4f, 0.4f});
}

// A solid gate post: hitting it costs the run.
void Post(GameObject* parent, const std::string& name, float x, const Color& colour) {
    // The collider values are set unscaled on an object already scaled to 0.6 by 1.5, so a change
    // to the post's scale has to be weighed together with them. Unlike the gate's own box, this
    // collider is not made a trigger.
    GameObject* p = Piece(engine::PrimitiveType::Cylinder, name, parent, colour, {x, 1.5f, 0}, {0.6f, 1.5f, 0.6f});
    auto* c = p->AddComponent<engine::CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(2.0f);
}

// Scales the wedge's points instead of the object, which keeps its own scale. The drawn mesh and
// the collider are thus built from the same points.
void Ramp(GameObject* parent, const std::string& name, const LevelRamp& r) {
    GameObject* g = At(name, parent, r.pose);
    // The vertices of this mesh are overwritten below, so the call has to yield a mesh that
    // nothing else uses.
    auto mesh = engine::Primitives::Make(engine::PrimitiveType::Wedge);
    std::vector<Vector3> v = mesh->vertices();
    // Moves the base from the middle to the ground: with size.y 2, a point at -0.5 lands on 0 and
    // one at 0.5 on 2. x and z stay centred on the pose.
    for (Vector3& p : v) p = {p.x * r.size.x, (p.y + 0.5f) * r.size.y, p.z * r.size.z};
    mesh->SetVertices(v);
    // Normals and bounds still describe the unscaled wedge, so both are worked out again from the
    // new points.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    g->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    g->AddComponent<engine::MeshRenderer>()->sharedMaterial = engine::Material::Create("Ramp");
    g->GetComponent<engine::MeshRenderer>()->sharedMaterial->color = kRamp;
    auto* col = g->AddComponent<engine::MeshCollider>();
    col->SetMesh(v, mesh->triangles());
}

// Builds the object tree of one level and hands its parts to the LevelManager on the root. The
// optional parts follow what the level holds, with few tests on the type, so a list in the file is
// built even for a type that does not require it.
GameObject* BuildLevel(MissionType type, int index, GameObject* parent) {
    const MissionLevel* level = CheckedMissionLevel(type, index);
    // Templates are registered for each index whether or not the file passed, so a refused type
    // ends here. The test comes before the root is created, which leaves nothing behind under
    // `parent`, and it covers the uses of level->start below.
    if (!level || !level->start) {
        engine::Debug::LogError("Levels: " + game_types::Name(type) + " level " + std::to_string(index) +
                                " is not playable; not built");
        return nullptr;
    }
    GameObject* root = GameObject::Create("Level_" + game_types::Name(type) + "_" + std::to_string(index), parent);
    auto* lm = root->AddComponent<LevelManager>();
    if (type == MissionType::Shipper) root->AddComponent<CarShipperMission>();

    GameObject* start = At("startPos", root, *level->start);
    auto* pad = start->AddComponent<CheckPoint>();
    Trigger(start, {4.0f, 3.0f, 4.0f});
    // The visible disc sits on a child of its own, so the marker can be switched without touching
    // the trigger on `start`.
    GameObject* marker = GameObject::Create("item", start);
    Piece(engine::PrimitiveType::Cylinder, "pad", marker, kStart, {0, 0.05f, 0}, {3.0f, 0.03f, 3.0f});
    pad->item = marker;
    lm->startPos = start;

    // The validator lets the robber's levels go without a finish; endPos is then not set here.
    if (level->end) {
        GameObject* end = At("endPos", root, *level->end);
        // Wider than the arch: the trigger reaches 7 to each side, past the posts' outer faces at
        // 6.4, so a ride close along a post still counts.
        Trigger(end, {14.0f, 8.0f, 4.0f});
        // The mega ramp has its own finish component; the other types share one.
        if (type == MissionType::MegaRamp) end->AddComponent<MegaRampFinnishPoint>();
        else end->AddComponent<EndShipPoint>();
        Arch(end, 12.0f, 6.0f, kFinish);
        lm->endPos = end;
        // The time trial opens its finish after the last checkpoint.
        if (type == MissionType::Rada && !level->checkpoints.empty()) end->SetActive(false);
    }
    if (!level->checkpoints.empty()) {
        GameObject* group = GameObject::Create("shipPos", root);
        // shipPos keeps the order of the file, which is the order of the run.
        for (size_t k = 0; k < level->checkpoints.size(); ++k) {
            GameObject* c = At("shipPos_" + std::to_string(k), group, level->checkpoints[k]);
            Trigger(c, {14.0f, 8.0f, 4.0f});
            c->AddComponent<ShipPoint>();
            Arch(c, 12.0f, 5.0f, kCheck);
            // Just the first checkpoint starts active; the later ones wait to be switched on.
            c->SetActive(k == 0);
            lm->shipPos.emplace_back(c);
        }
    }
    // These are bare markers that carry a position and heading. The car comes from its own
    // template.
    if (!level->police.empty()) {
        GameObject* group = GameObject::Create("spawnAICar", root);
        for (size_t k = 0; k < level->police.size(); ++k)
            lm->spawnAICar.emplace_back(At("spawnAICar_" + std::to_string(k), group, level->police[k]));
    }
    if (!level->gates.empty()) {
        GameObject* group = GameObject::Create("gates", root);
        for (size_t k = 0; k < level->gates.size(); ++k) {
            const LevelGate& gate = level->gates[k];
            GameObject* g = At("gate_" + std::to_string(k), group, gate.pose);
            // One unit narrower than the distance between the posts: a gate 8 wide gets a trigger
            // of 7, ending 0.5 short of each post's centre. The file reader's minimum of 2 keeps
            // this above zero.
            Trigger(g, {gate.width - 1.0f, 4.0f, 1.5f});
            g->AddComponent<ZigZagPoint>();
            // Offset along the gate's own x axis, so the pair turns with the gate's heading.
            Post(g, "postL", -gate.width * 0.5f, kGate);
            Post(g, "postR", gate.width * 0.5f, kGate);
        }
    }
    if (!level->ramps.empty()) {
        GameObject* group = GameObject::Create("ramps", root);
        for (size_t k = 0; k < level->ramps.size(); ++k) Ramp(group, "ramp_" + std::to_string(k), level->ramps[k]);
    }
    if (level->intro) {
        GameObject* tl = GameObject::Create("timeline", root);
        auto* director = tl->AddComponent<engine::PlayableDirector>();
        // Shared with the table of checked levels, not copied: a change to this asset at run time
        // would show in each later build of the level. The shared pointer keeps it alive if the
        // table is cleared meanwhile.
        director->playableAsset = level->intro;
        GameObject* cam = GameObject::Create("IntroCamera", tl);
        cam->transform().SetPositionAndRotation(level->start->position + Vector3(0, 6, -12), Yaw(level->start->yaw));
        cam->AddComponent<engine::VirtualCamera>()->priority = 60;
        cam->SetActive(false);
        // Ties the end of the intro to the level manager. The director and the manager live under
        // the same root.
        director->endSignal.Subscribe(lm, &LevelManager::CutSceneDone);
        lm->timeline = director;
        // The timeline starts switched off, and so does the camera inside it; both have to be
        // activated for the intro to be seen through it.
        tl->SetActive(false);
    }
    return root;
}

// Sets the robber's police car on the bike as soon as there is one.
class PoliceChaseStarter : public engine::Component {
public:
    engine::Ref<engine::AIDriver> driver;
    // Asks for the bike at each physics step, since the car may exist before the player does.
    // Chase is called when the target differs from the current bike, so a steady chase is not
    // restarted and a replaced bike is picked up.
    void FixedUpdate() override {
        engine::AIDriver* d = driver.Get();
        GameManager* gm = GameManager::Instance();
        auto* bike = gm ? gm->player.Get() : nullptr;
        if (!d || !bike || d->target() == bike->gameObject()) return;
        d->Chase(bike->gameObject());
    }
};

// The robber's police car: a traffic police car the AI drives after the bike, engine off
// until the start panel switches it on.
GameObject* BuildPoliceAICar(GameObject* parent) {
    // Made at the first call and shared by the police cars built later.
    static const engine::CarPalette palette = engine::CarPalette::Make();
    GameObject* car = engine::BuildTrafficCar(true, 0, palette, parent);
    car->SetName("PoliceAICar");
    if (auto* controller = car->GetComponent<engine::CarController>()) controller->KillEngine();
    auto* driver = car->AddComponent<engine::AIDriver>();
    // The graph is passed as a plain pointer and stays owned by the city layout, so it has to
    // outlive the driver's use of it. Without a current layout the driver gets no graph.
    if (BigCityLayout* city = BigCityLayout::Current()) driver->SetRoadGraph(city->roadGraph.get());
    engine::Ref<engine::AIDriver> ref(driver);
    // The chase begins once the bike is there.
    car->AddComponent<PoliceChaseStarter>()->driver = ref;
    return car;
}

}  // namespace

GameObject* BuildDirectionArrow(GameObject* parent, float height) {
    GameObject* arrow = GameObject::Create("DirectionArrow", parent);
    arrow->transform().SetLocalPosition({0.0f, height, 0.0f});
    const Color c{0.2f, 0.95f, 0.35f, 1.0f};
    // Flat and wide, so it reads from the chase camera behind and above.
    Piece(engine::PrimitiveType::Cube, "shaft", arrow, c, {0, 0, -0.3f}, {0.26f, 0.2f, 0.7f});
    // A square turned by 45 degrees, so that one corner points ahead. With a side of 0.55 the
    // corner lies about 0.39 from the centre, which puts the tip near z 0.49 while the shaft
    // covers the rear corner.
    GameObject* head = Piece(engine::PrimitiveType::Cube, "head", arrow, c, {0, 0, 0.1f}, {0.55f, 0.2f, 0.55f});
    head->transform().SetLocalRotation(Yaw(45.0f));
    arrow->AddComponent<DirectionArrow>();
    // Starts hidden; whoever owns the arrow switches it on.
    arrow->SetActive(false);
    return arrow;
}

void WireMissions(GameObject* cityRoot) {
    // The search includes inactive objects, so the city may be wired while switched off. A null
    // root or a city without a GameManager is left as it is. Call it once per city: a second call
    // would add another group and point the GameManager at the new managers.
    GameManager* gm = cityRoot ? cityRoot->GetComponentInChildren<GameManager>(true) : nullptr;
    if (!gm) return;
    GameObject* group = GameObject::Create("MissionManagers", cityRoot);
    // `tag` is a null pointer that carries just the type to create and is never dereferenced.
    auto make = [&](const char* name, auto* tag, int seconds) {
        using T = std::remove_pointer_t<decltype(tag)>;
        GameObject* g = GameObject::Create(name, group);
        // Switched off before the manager is added, so the component never sits on an active
        // object during wiring.
        g->SetActive(false);
        T* m = g->AddComponent<T>();
        m->time = seconds;
        return m;
    };
    gm->missionBankManager = make("missionBankManager", static_cast<MissionBankManager*>(nullptr), kRopeBankSeconds);
    gm->missionShipperManager = make("missionShipperManager", static_cast<MissionShipperManager*>(nullptr), kShipperSeconds);
    gm->missionCheckPointManager =
        make("missionCheckPointManager", static_cast<MissionCheckPointManager*>(nullptr), kRadaSeconds);
    // The mega ramp gets 0 here in place of one of the limits defined at the top.
    gm->missionMegaRampManager = make("missionMegaRampManager", static_cast<MissionMegaRampManager*>(nullptr), 0);
    gm->missionZigZagManager = make("missionZigZagManager", static_cast<MissionZigZagManager*>(nullptr), kZigZagSeconds);

}

// Does nothing without a HUD or its game panel. The HUD keeps two references: `time` to show or
// hide the whole block and `txtTime` to change the digits.
void BuildMissionTimer(UIGamePlayManager* hud) {
    // Top centre, under the speed.
    GameObject* game = hud && hud->gameUi ? hud->gameUi->gameObject() : nullptr;
    if (!game) return;
    GameObject* timer = engine::UiFactory::Node("time", game, {360, 90});
    // Anchored to the middle of the top edge; the negative y below moves it 230 down from there.
    UiTheme::Anchor(timer, {0.5f, 1.0f});
    timer->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -230};
    UiTheme::Panel("back", timer, {360, 90}, {0, 0}, UiTheme::Palette::kPanel);
    hud->txtTime = UiTheme::Label("txtTime", timer, "00:00:00", {360, 90}, {0, 0}, UiTheme::Size::kTitle, UiTheme::Palette::kGold);
    hud->time = timer;
    timer->SetActive(false);
}

void RegisterMissionLevels() {
    // Covers 70 addresses: four types with 10 levels and one with 30. Registering reads no file,
    // as BuildLevel fetches the level when a template is built. `type` and `i` are captured by
    // value because the builders outlive the loop.
    for (MissionType type : kLevelMissionTypes)
        for (int i = 0; i < MissionLevelCount(type); ++i)
            engine::Templates::Register(MissionLevelAddress(type, i),
                                        [type, i](GameObject* parent) { return BuildLevel(type, i, parent); });
    engine::Templates::Register(kPoliceAICarTemplate, BuildPoliceAICar);
    // Gives the mission managers the check as a function, so the offer can ask for the verdict on
    // a type.
    MissionManager::levelsPlayable = MissionLevelsOk;
    // The mission being played and its saved level ("None" and "-" in free ride).
    engine::AppHooks::AddSummaryField("mission", [] {
        UIInstance* ui = UIInstance::Instance();
        return game_types::Name(ui ? ui->currentMission : MissionType::None);
    });
    engine::AppHooks::AddSummaryField("mission_level", []() -> std::string {
        UIInstance* ui = UIInstance::Instance();
        const MissionType type = ui ? ui->currentMission : MissionType::None;
        // Also "-" while no user data exists, which is asked first so that Instance() is not
        // called without one. The number is the saved level of the type, not one read from the
        // level being played.
        if (type == MissionType::None || !UserDataManager::HasInstance()) return "-";
        return std::to_string(UserDataManager::Instance()->GetMissionLevel(type));
    });
    // Runs the check at start-up, so problems are logged early. A query that comes sooner triggers
    // the check itself, and this step then repeats it.
    engine::AppHooks::AddStartupStep(CheckMissionLevels);
}
