// The player car on the riding ground: stats from the catalogue, damage with windows, parts and
// wheels, the saved damage on entering, the nitro effects, distance, brake light, air title,
// boost pads and the look from the catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/GameStateManager.h"
#include "bike/BikeSeams.h"
#include "bike/CarComponent.h"
#include "bike/CarCustomManager.h"
#include "bike/CarHP.h"
#include "bike/CarManager.h"
#include "bike/TorquixBikeControllerPro.h"
#include "content/CarTemplates.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/city/CarController.h"
#include "platform/city/CarDamage.h"
#include "platform/city/CarWheel.h"
#include "platform/city/VehicleSceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Records the titles the car starts and ends. The air and nitro flags answer the "is it running"
// questions as a real title display would, while the counters reveal a start or end that is sent
// twice.
class FakeTitles : public IScoreTitles {
public:
    bool air = false, nitro = false;
    int nitroStarts = 0, nitroEnds = 0, airStarts = 0, airEnds = 0, obstacles = 0;
    bool isAirTime() const override { return air; }
    bool isDriftDis() const override { return false; }
    bool nitroTimeRunning() const override { return nitro; }
    void StartScoreCount(ScoreTitleType t) override {
        // The comma operator puts both the flag and the counter under the one if.
        if (t == ScoreTitleType::NitroTime) nitro = true, ++nitroStarts;
        if (t == ScoreTitleType::AirTime) air = true, ++airStarts;
        // A destroyed obstacle is a single event, so it has a count but no running state, and
        // EndScoreCount ignores it.
        if (t == ScoreTitleType::DestroyObstacle) ++obstacles;
    }
    void EndScoreCount(ScoreTitleType t) override {
        if (t == ScoreTitleType::NitroTime) nitro = false, ++nitroEnds;
        if (t == ScoreTitleType::AirTime) air = false, ++airEnds;
    }
};

// Puts a player car on the loaded test ground and connects the ride's hooks to the fixture. Tests
// set the car's inputs or call its components directly, step the world and read the car, the
// recorded titles and the last shown hit points.
class CarTest : public ::testing::Test {
protected:
    static constexpr double kDt = 0.02;  // one physics step per frame

    void SetUp() override {
        // Input, the collision matrix and the ride hooks are global and outlast a single test, so
        // they are reset here or in TearDown.
        engine::Input::Reset();
        engine::Physics::ResetLayerCollisionMatrix();
        // The content is registered before the scene is loaded, because loading builds objects
        // from it.
        RegisterAllContent();
        ASSERT_TRUE(tw.LoadScene("TestGround"));
        // The ground's bike stays parked out of the way: it would answer the same titles.
        if (auto* bike = engine::FindObjectOfType<TorquixBP_Pro::TorquixBikeControllerPro>()) bike->gameObject()->SetActive(false);
        RideSeams::scoreTitles = [this]() -> IScoreTitles* { return &titles; };
        // The comma expression stores the value for the tests and then returns true to the caller.
        RideSeams::showHP = [this](int hp) { return shown = hp, true; };
    }
    void TearDown() override {
        // Hooks capture this fixture and often locals of a test body that has already returned.
        // They are cleared before the members are destroyed, so that nothing the world does while
        // going down can call them.
        RideSeams::Clear();
        engine::Input::Reset();
    }
    // The car left of the bike's start, facing +Z, with the package's scene manager pointing
    // at it; a few frames so it has run.
    void Spawn(int id = 0, bool play = true) {
        // Play is entered before the car is created, so the car is enabled in the state it will
        // run in. With play false the state is left as it is.
        if (play) {
            if (!GameStateManager::HasManager())
                GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
            GameStateManager::Play();
        }
        GameObject* g = SpawnCar(id, {-8.0f, 0.0f, 0.0f});
        ASSERT_NE(g, nullptr);
        root = g;
        car = g->GetComponent<engine::CarController>();
        comp = g->GetComponent<CarComponent>();
        hp = g->GetComponent<CarHP>();
        custom = g->GetComponent<CarCustomManager>();
        auto* sceneGo = GameObject::Create("VehicleSceneManager");
        scene = sceneGo->AddComponent<engine::VehicleSceneManager>();
        // The nitro effects reach the camera through this scene manager, so the car and both
        // camera parts are linked before the first steps.
        scene->activePlayerVehicle = car;
        auto* camGo = GameObject::Create("CarCamera");
        camGo->AddComponent<engine::Camera>();
        scene->activePlayerCamera = camGo->AddComponent<engine::VehicleCamera>();
        scene->activeMainCamera = camGo->GetComponent<engine::Camera>();
        Steps(2);
    }
    void Steps(int n) { tw.StepFrames(n, kDt); }
    // Rounding avoids losing a step when the quotient lands just below a whole number; 6.0 s gives
    // 300 steps.
    void Seconds(double s) { Steps(static_cast<int>(std::lround(s / kDt))); }
    // The material is looked up again on each call, so a replaced one is seen too.
    engine::Material* Paint() const { return custom->bodyMesh->sharedMaterial.get(); }
    engine::ParticleSystem* Named(const char* name) const {
        for (auto* ps : root->GetComponentsInChildren<engine::ParticleSystem>(true))
            if (ps->gameObject()->name() == name) return ps;
        return nullptr;
    }

    testing_support::TestWorld tw;
    FakeTitles titles;
    // Starts at -1, which is no valid number of hit points, so a bar that was never updated is not
    // mistaken for an empty one.
    int shown = -1;
    GameObject* root = nullptr;
    engine::CarController* car = nullptr;
    CarComponent* comp = nullptr;
    CarHP* hp = nullptr;
    CarCustomManager* custom = nullptr;
    engine::VehicleSceneManager* scene = nullptr;
};

}  // namespace

TEST_F(CarTest, CatalogueAndUpgradesSetSpeedTorqueGripAndNitro) {
    auto* user = UserDataManager::Instance();
    // Each call raises the upgrade by one level, and it belongs to car 4 alone. Cars 0 and 19 are
    // therefore expected at level 0 below.
    for (int i = 0; i < 3; ++i) user->SetCarUpgrade(UpgradeType::Speed, 4);
    for (int i = 0; i < 2; ++i) user->SetCarUpgrade(UpgradeType::Accel, 4);
    user->SetCarUpgrade(UpgradeType::Handling, 4);
    for (int i = 0; i < 4; ++i) user->SetCarUpgrade(UpgradeType::Nitro, 4);
    struct Case {
        int id;
        int speedLv, accelLv, handlingLv, nitroLv;
    };
    const Case cases[] = {{0, 0, 0, 0, 0}, {19, 0, 0, 0, 0}, {4, 3, 2, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Spawn(c.id);
        const CarItemData* rec = GameDataManager::Instance()->GetItemCarData(c.id);
        ASSERT_NE(rec, nullptr);
        // Half the catalogue speed, plus one percent of that half per level. A rating of 200 at
        // level 3 would give 100 + 100 × 0.03 = 103.
        EXPECT_NEAR(car->maxSpeed, rec->speed * 0.5f + rec->speed * 0.5f * c.speedLv * 0.01f, 1e-3f);
        // An upgrade level adds 10 to the rating before it is mapped to torque, not to the torque
        // itself.
        EXPECT_NEAR(car->engineTorque, CarComponent::EngineTorqueNm(rec->accel + c.accelLv * 10.0f), 1e-2f);
        // A rating of 80 at level 1 would give 0.80 + 0.05 = 0.85; traction uses the same value.
        EXPECT_NEAR(car->stabilityStrength, rec->handling / 100.0f + c.handlingLv * 0.05f, 1e-4f);
        EXPECT_NEAR(car->tractionStrength, car->stabilityStrength, 1e-6f);
        // Rating and level are both divided by 6, so a rating of 6 at level 4 would give 10 / 6,
        // about 1.67.
        EXPECT_NEAR(car->nitroDuration, rec->nitro / 6.0f + c.nitroLv / 6.0f, 1e-4f);
        // The defaults must include the upgrades, because releasing the nitro goes back to them.
        EXPECT_FLOAT_EQ(comp->defaultSpeed, car->maxSpeed);
        EXPECT_FLOAT_EQ(comp->defaultTorque, car->engineTorque);
        // The car is removed at once, so the next row does not share the world with it. Until the
        // next Spawn the fixture's car pointers are dangling.
        engine::DestroyImmediate(root);
    }
    // The rating maps onto the controller's range: the stock slowest car pulls about 1800 N·m.
    EXPECT_NEAR(CarComponent::EngineTorqueNm(8.0f), 1700.0f, 1e-3f);
    EXPECT_GT(CarComponent::EngineTorqueNm(65.0f), CarComponent::EngineTorqueNm(15.0f));
    Spawn(0);
    const float before = car->maxSpeed;
    // An unknown id must leave the present values in place instead of writing zeros or defaults.
    comp->GetCarData(999);  // not in the catalogue
    EXPECT_FLOAT_EQ(car->maxSpeed, before);
}

TEST_F(CarTest, DamageLadderByTagAndStrength) {
    Spawn();
    struct Case {
        const char* tag;
        float x;
        int cost;
        int offences;
    };
    // Traffic costs a flat 2 once the knock is strong enough, whether 0.25 or 3.0, and counts as
    // an offence. Other objects climb through 5, 8 and 10 with strength. Police follow their own
    // scale: 0.3 costs 20, and 1.5 costs 28, which is 20 on top of the ordinary 8.
    const Case cases[] = {
        {"Traffic", 0.15f, 0, 0}, {"Traffic", 0.25f, 2, 1}, {"Traffic", 3.0f, 2, 1},
        {"Untagged", 0.7f, 0, 0}, {"Untagged", 0.9f, 5, 0}, {"Untagged", 1.5f, 8, 0}, {"Obstacle", 2.5f, 10, 0},
        {"Police", 0.15f, 0, 0}, {"Police", 0.3f, 20, 0}, {"Police", 1.5f, 28, 0},
    };
    int offences = 0;
    RideSeams::countOffence = [&] { ++offences; };
    for (const Case& c : cases) {
        // Full points for each row keep the costs from adding up across rows.
        hp->hp = 100;
        offences = 0;
        hp->TakeHit(c.tag, c.x);
        EXPECT_EQ(hp->hp, 100 - c.cost) << c.tag << " " << c.x;
        EXPECT_EQ(offences, c.offences) << c.tag << " " << c.x;
        EXPECT_EQ(shown, hp->hp) << "the bar shows the new value";
    }
}

TEST_F(CarTest, ContactsCountObstaclesOnceAndRespectTheDamageSwitch) {
    Spawn();
    bool stop = false;
    // The hook hands out a pointer to the switch, so changing the local variable between contacts
    // is enough to turn damage on or off.
    RideSeams::stopBreakCar = [&] { return &stop; };
    int offences = 0;
    RideSeams::countOffence = [&] { ++offences; };
    auto* prop = GameObject::Create("Prop");
    prop->SetTag("Obstacle");
    engine::Collision col;
    col.gameObject = prop;
    col.impulse = {25000.0f, 0, 0};  // strength 2.5 against a static object
    hp->hp = 100;
    stop = true;
    // With damage off the contact still counts as an offence and as a destroyed obstacle. It also
    // clears the prop's tag, which is what keeps the second contact from being counted again.
    hp->OnCollisionEnter(col);
    EXPECT_EQ(hp->hp, 100) << "damage is off";
    EXPECT_EQ(offences, 1);
    EXPECT_EQ(titles.obstacles, 1);
    EXPECT_EQ(prop->tag(), "Untagged");
    stop = false;
    hp->OnCollisionEnter(col);
    // The prop is untagged by now, but strength 2.5 still costs 10, so 100 becomes 90.
    EXPECT_EQ(hp->hp, 90);
    EXPECT_EQ(offences, 1) << "counted once";
    // A NaN strength would make comparisons with the ladder's limits false and could spoil the hit
    // points, so the contact is dropped and logged.
    col.impulse = {std::nanf(""), 0, 0};
    hp->OnCollisionEnter(col);
    EXPECT_EQ(hp->hp, 90);
    EXPECT_TRUE(tw.log().Contains("no finite impulse"));
}

TEST_F(CarTest, FallingHitPointsShatterTheGlassBreakPartsAndWheelsAndOpenOnePopup) {
    Spawn();
    int crashes = 0, lowHp = 0;
    bool broken = false;
    RideSeams::crashPopup = [&] { return ++crashes, true; };
    RideSeams::lowHpOverlay = [&] { return ++lowHp, true; };
    RideSeams::setCarBreak = [&](bool b) { broken = b; };
    // The burst is fetched while the car is still whole, so that its state can be followed across
    // the hits.
    engine::ParticleSystem* burst = hp->glassPar[0].Get();
    ASSERT_TRUE(hp->glass->activeSelf());
    // Setting hp directly shows no damage; effects come with the next hit. A strength of 2.5 costs
    // 10 and 1.5 costs 8, which gives the totals noted beside the calls.
    hp->hp = 75;
    hp->TakeHit("Untagged", 2.5f);  // 65
    EXPECT_FALSE(hp->glass->activeSelf());
    EXPECT_TRUE(burst->isPlaying()) << "the windows shatter";
    // Stopped by hand, so that a second shattering would be seen as the burst playing again.
    burst->Stop();
    hp->TakeHit("Untagged", 2.5f);  // 55
    EXPECT_FALSE(burst->isPlaying()) << "once";
    hp->TakeHit("Untagged", 2.5f);  // 45
    EXPECT_TRUE(hp->detachParts[0]->broken());
    EXPECT_TRUE(hp->detachParts[1]->broken());
    // The parts go in stages: two are thrown off by 45 points, while the third holds until the
    // drop to 25.
    EXPECT_FALSE(hp->detachParts[2]->broken());
    EXPECT_EQ(hp->detachParts[0]->gameObject()->parent(), nullptr) << "it left the car";
    hp->hp = 35;
    hp->TakeHit("Untagged", 2.5f);  // 25
    EXPECT_TRUE(hp->detachParts[2]->broken());
    EXPECT_EQ(lowHp, 0);
    hp->hp = 20;
    hp->TakeHit("Untagged", 1.5f);  // 12
    EXPECT_EQ(lowHp, 1);
    EXPECT_EQ(crashes, 0);
    // Wheels stay on at 12 points; they come off when the car is broken at 0.
    for (auto& w : hp->detachWheel) EXPECT_FALSE(w->detached());
    // The hit costs 20 + 10 = 30, and 12 - 30 = -18 is cut off at 0.
    hp->TakeHit("Police", 2.5f);  // 30 more than it has
    EXPECT_EQ(hp->hp, 0) << "never below 0";
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(hp->exploVFX->isPlaying());
    EXPECT_TRUE(hp->fireVFX->isPlaying());
    for (auto& w : hp->detachWheel) EXPECT_TRUE(w->detached());
    EXPECT_FALSE(car->canControl) << "the player vehicle stops";
    EXPECT_TRUE(broken);
    EXPECT_EQ(crashes, 1);
    hp->TakeHit("Police", 2.5f);
    // Both a further hit and a direct call arrive at a car that is already broken, and neither may
    // open the popup again.
    hp->BreakCarState();
    EXPECT_EQ(crashes, 1) << "one popup per breaking";
    CarManager* manager = root->GetComponent<CarManager>();
    // The earlier explosion is stopped, so it cannot account for the check after ExplodeCar.
    hp->exploVFX->Stop();
    manager->ExplodeCar();
    EXPECT_TRUE(manager->exploPar->isPlaying());
}

TEST_F(CarTest, TheBrokenCarOpensThePopupOfTheRide) {
    struct Case {
        MissionType mission;
        int stars;
        const char* popup;
    };
    // RopeBank has its own failure popup. The fine needs five stars and no mission: four stars, or
    // five during Shipper, lead to the ordinary crash popup.
    const Case cases[] = {{MissionType::RopeBank, 0, "fail"}, {MissionType::None, 5, "fine"},
                          {MissionType::None, 4, "crash"}, {MissionType::Shipper, 5, "crash"}};
    Spawn();
    for (const Case& c : cases) {
        // Names are appended, not assigned, so a second popup would show up as extra text.
        std::string opened;
        RideSeams::currentMission = [&] { return c.mission; };
        RideSeams::failCarBroke = [&] { return opened += "fail", true; };
        RideSeams::trafficFine = [&] { return opened += "fine", true; };
        RideSeams::crashPopup = [&] { return opened += "crash", true; };
        PlayerPreb::SetWantedStars(c.stars);
        // The call with full points opens nothing and ends the broken state left by the previous
        // row. Without it, the once-per-breaking rule would keep the next popup closed.
        hp->hp = 100;
        hp->BreakCarState();
        hp->hp = 0;
        hp->BreakCarState();
        EXPECT_EQ(opened, c.popup) << static_cast<int>(c.mission) << " at " << c.stars << " stars";
    }
}

TEST_F(CarTest, SavedDamageShowsAtOnceWithoutBursts) {
    struct Case {
        int saved;
        bool glass, parts, broken;
    };
    // Damage builds up as the saved value falls: at 60 the glass is gone, at 40 the parts as well,
    // and at 0 the car also counts as broken.
    const Case cases[] = {{100, true, true, false}, {60, false, true, false}, {40, false, false, false}, {0, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The value is saved before the spawn, because the car takes it over on entering.
        UserDataManager::Instance()->SetCarHp(2, c.saved);
        int crashes = 0;
        RideSeams::crashPopup = [&] { return ++crashes, true; };
        Spawn(2);
        EXPECT_EQ(hp->hp, c.saved);
        EXPECT_EQ(shown, c.saved);
        EXPECT_EQ(hp->glass->activeSelf(), c.glass);
        EXPECT_FALSE(hp->glassPar[0]->isPlaying()) << "no glass burst";
        for (auto& p : hp->detachParts) {
            EXPECT_EQ(p->gameObject()->activeSelf(), c.parts);
            // A part missing from earlier damage is just inactive. Broken would mean it was thrown
            // off in front of the player.
            EXPECT_FALSE(p->broken()) << "hidden, not thrown off";
        }
        EXPECT_FALSE(hp->exploVFX->isPlaying()) << "no explosion for old damage";
        // A wreck keeps burning, so the fire runs at 0 points even though the explosion is left
        // out.
        EXPECT_EQ(hp->fireVFX->isPlaying(), c.broken);
        EXPECT_EQ(hp->detachWheel[0]->detached(), c.broken);
        EXPECT_EQ(crashes, c.broken ? 1 : 0);
        // An odd value set without a hit shows that disabling the car saves the current points and
        // not the ones it loaded.
        hp->hp = 33;
        root->SetActive(false);
        EXPECT_EQ(UserDataManager::Instance()->GetCarHp(2), 33) << "saved when disabled";
        engine::DestroyImmediate(root);
        // Spawn creates a new scene manager each time. The old one points at the destroyed car and
        // must not be left for the next row to find.
        engine::DestroyImmediate(scene->gameObject());
        Steps(1);
    }
}

TEST_F(CarTest, NitroRaisesTopSpeedAndStartsTheEffectsOnceAndReleaseResetsThemOnce) {
    Spawn();
    auto* cam = scene->activePlayerCamera.Get();
    const float top = comp->defaultSpeed;
    const int goal = static_cast<int>(GoalType::UseNitro), ach = static_cast<int>(AchievementType::UseNitro);
    // Goals and achievements are compared with their starting values, so the test does not depend
    // on what is already stored.
    const float goal0 = PlayerPreb::GetDailyGoal(goal), ach0 = PlayerPreb::GetDailyAchievement(ach);
    int lines = 0;
    // Switching on adds 1 and off takes 1 away, so 1 means exactly one start and 0 means it was
    // matched by one end.
    RideSeams::speedLines = [&](bool on) { return lines += on ? 1 : -1, true; };
    car->boostInput = 1.0f;
    // Five steps with the boost held would show five starts if the effects were triggered on each
    // step.
    Steps(5);
    EXPECT_FLOAT_EQ(car->maxSpeed, top + 30.0f);
    for (auto& n : comp->nitros) EXPECT_TRUE(n->isPlaying());
    // Minimum and maximum are set to the same angle, which fixes the view at 70 whatever the
    // speed.
    EXPECT_FLOAT_EQ(cam->tpsMaximumFOV, 70.0f);
    EXPECT_FLOAT_EQ(cam->tpsMinimumFOV, 70.0f);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(goal), goal0 + 1.0f) << "once per boost, not per step";
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(ach), ach0 + 1.0f);
    EXPECT_EQ(titles.nitroStarts, 1);
    EXPECT_EQ(lines, 1);
    car->boostInput = 0.0f;
    Steps(1);
    // The bonus is removed by going back to the stored default, so repeated boosts cannot add up.
    EXPECT_FLOAT_EQ(car->maxSpeed, top);
    EXPECT_FLOAT_EQ(cam->tpsMaximumFOV, 56.0f);
    EXPECT_FLOAT_EQ(cam->tpsMinimumFOV, 38.0f);
    for (auto& n : comp->nitros) EXPECT_FALSE(n->isPlaying());
    EXPECT_EQ(titles.nitroEnds, 1);
    EXPECT_EQ(lines, 0);
    // Someone else widens the view; the released boost keeps restoring the top speed every
    // step but leaves the camera alone.
    cam->tpsMaximumFOV = 60.0f;
    car->maxSpeed = 500.0f;
    Steps(3);
    EXPECT_FLOAT_EQ(car->maxSpeed, top);
    EXPECT_FLOAT_EQ(cam->tpsMaximumFOV, 60.0f);
    EXPECT_EQ(titles.nitroEnds, 1);
}

TEST_F(CarTest, DrivesOnTheRidingGroundCountingFreeRideDistanceWithBrakeLightAndCoasting) {
    float total = 0.0f;
    // The car adds to the HUD's own number through this pointer, so total changes while the world
    // is stepped.
    RideSeams::hudTotalDistance = [&] { return &total; };
    Spawn();
    const Vector3 start = root->transform().position();
    car->throttleInput = 1.0f;
    Seconds(6.0);
    EXPECT_GT(car->speed(), 30.0f);
    const Vector3 p = root->transform().position();
    EXPECT_GT(p.z - start.z, 30.0f) << "it drove ahead";
    // One unit of ride distance is 800 world units, so 80 covered would add 0.1. Comparing with
    // the straight line works because the car is not steered.
    EXPECT_NEAR(total, engine::Vec3::Distance(p, start) / 800.0f, 0.002f);
    EXPECT_FALSE(comp->brakeLight->activeSelf());
    // Off the pedals the car coasts on a light brake, which lights the brake lamps.
    car->throttleInput = 0.0f;
    Steps(2);
    EXPECT_FLOAT_EQ(car->brakeInput, 0.1f);
    EXPECT_TRUE(comp->brakeLight->activeSelf());
    // In a mission the ride's distance is not counted.
    RideSeams::currentMission = [] { return MissionType::ZigZag; };
    const float before = total;
    car->throttleInput = 1.0f;
    // Coasting left 0.1 on the brake, which is taken off before driving on.
    car->brakeInput = 0.0f;
    Seconds(1.0);
    EXPECT_FLOAT_EQ(total, before);
    // Disabled: the free-ride distance goes into the save.
    const float km = UserDataManager::Instance()->GetUserKm();
    RideSeams::currentMission = nullptr;
    Seconds(0.5);
    // A copy is needed, because disabling the car moves the distance into the save and sets total
    // back to 0.
    const float ridden = total;
    root->SetActive(false);
    EXPECT_NEAR(UserDataManager::Instance()->GetUserKm(), km + ridden, 1e-4f);
    EXPECT_FLOAT_EQ(total, 0.0f);
}

TEST_F(CarTest, NothingRunsOutsidePlay) {
    float total = 0.0f;
    RideSeams::hudTotalDistance = [&] { return &total; };
    // Without the play state the car's own physics still runs, but what belongs to the ride must
    // stay off.
    Spawn(0, /*play=*/false);
    car->throttleInput = 1.0f;
    car->boostInput = 1.0f;
    Seconds(2.0);
    // The car has to be moving, otherwise a distance of 0 would say nothing about the state check.
    EXPECT_GT(car->speed(), 5.0f);
    EXPECT_FLOAT_EQ(total, 0.0f);
    EXPECT_FALSE(comp->nitros[0]->isPlaying());
    car->throttleInput = 0.0f;
    Steps(2);
    EXPECT_FLOAT_EQ(car->brakeInput, 0.0f) << "no coasting brake in the garage";
}

TEST_F(CarTest, AirTitleStartsAirborneAboveTwentyAndEndsOnLanding) {
    Spawn();
    // Launched off the ground fast: airborne at speed.
    car->Teleport(root->transform().position() + Vector3(0, 6, 0), root->transform().rotation());
    car->rigidbody()->SetVelocity({0, 0, 15.0f});  // 54 km/h
    Steps(3);
    EXPECT_FALSE(car->isGrounded());
    EXPECT_EQ(titles.airStarts, 1);
    ASSERT_TRUE(tw.StepUntil([&] { return car->isGrounded(); }, 300, kDt));
    // One more step after touchdown lets the car's component notice the landing and end the title.
    Steps(1);
    EXPECT_EQ(titles.airEnds, 1);
    // A slow drop is no air time.
    car->Teleport(root->transform().position() + Vector3(0, 6, 0), root->transform().rotation());
    // 2 m/s is 7.2 km/h, below the limit of 20, so the start count stays at 1.
    car->rigidbody()->SetVelocity({0, 0, 2.0f});
    Steps(3);
    EXPECT_EQ(titles.airStarts, 1);
}

TEST_F(CarTest, BoostPadPushesTheCarForward) {
    Spawn();
    auto* pad = GameObject::Create("Pad");
    pad->SetTag("ArrowSpeed");
    auto* trigger = pad->AddComponent<engine::BoxCollider>();
    bool effect = false;
    RideSeams::colorAdjustments = [&](bool on) { return effect = on, true; };
    // The trigger methods are called directly, so the pad's collider serves as an argument and the
    // car need not touch it.
    comp->OnTriggerEnter(trigger);
    Steps(1);
    EXPECT_TRUE(effect);
    // The car was standing still, so a forward speed above 8 after one step comes from the pad.
    EXPECT_GT(car->forwardSpeed(), 8.0f);
    comp->OnTriggerExit(trigger);
    EXPECT_FALSE(effect);
}

TEST_F(CarTest, CatalogueLooksWriteTheSharedMaterials) {
    Spawn();
    const GaraCustomData& data = GameDataManager::Instance()->garaCustomData;
    // An empty catalogue would let the loop below pass without checking a single tyre.
    ASSERT_FALSE(data.tire.empty());
    for (const auto& tire : data.tire) {
        // Writing the texture on the shared material reaches each wheel, which the inner loop
        // confirms by name.
        custom->CustomCar(ItemType::Tire, tire.id);
        for (auto& w : custom->wheels) {
            ASSERT_TRUE(w->tire->sharedMaterial->mainTexture);
            EXPECT_EQ(w->tire->sharedMaterial->mainTexture->name, tire.texture);
        }
    }
    const ColorItemData& c = data.color.back();
    custom->CustomCar(ItemType::Color, c.id);
    EXPECT_EQ(Paint()->color, c.color);
    // The bonnet shares the body's paint, so it shows the new colour too.
    EXPECT_EQ(hp->detachParts[2]->GetComponent<engine::MeshRenderer>()->sharedMaterial.get(), Paint());
    // A skin is drawn as a decal over the paint, switched by _UseDecal; id 0 means no skin and
    // turns it off.
    custom->CustomCar(ItemType::Skin, data.skin.back().id);
    EXPECT_FLOAT_EQ(Paint()->GetFloat("_UseDecal"), 1.0f);
    custom->CustomCar(ItemType::Skin, 0);
    EXPECT_FLOAT_EQ(Paint()->GetFloat("_UseDecal"), 0.0f);
    // Smoke takes its colour from the same list as the paint, so a colour id is valid here.
    custom->CustomCar(ItemType::Smoke, c.id);
    EXPECT_EQ(custom->smokecolor, c.color);
    // Unknown ids change nothing and say so.
    custom->CustomCar(ItemType::Color, 9999);
    EXPECT_EQ(Paint()->color, c.color);
    EXPECT_TRUE(tw.log().Contains("no colour 9999"));
    // A second car has paint of its own.
    GameObject* other = SpawnCar(0, {8, 0, 0});
    // The pointers are compared, not the colours: two cars sharing one material would be repainted
    // together.
    EXPECT_NE(other->GetComponent<CarCustomManager>()->bodyMesh->sharedMaterial.get(), Paint());
}

TEST_F(CarTest, EnablingAppliesTheEquippedLook) {
    const GaraCustomData& data = GameDataManager::Instance()->garaCustomData;
    auto* user = UserDataManager::Instance();
    const int current = user->GetCurrentItemUserUse(ItemType::Car);
    const ColorItemData& c = data.color.back();
    // Unlocked before the spawn, since the look is applied when the car is enabled. The car
    // spawned is the one the user currently has in use.
    user->UnlockItem(ItemType::Color, c.id);
    Spawn(current);
    EXPECT_EQ(Paint()->color, c.color);
}

TEST_F(CarTest, DrivingIntoTheGroundsWallCostsHitPoints) {
    Spawn();
    // The wall across the side lane stands at z = 30 between x = 40 and 60.
    car->Teleport({50.0f, CarRestHeight(), 5.0f}, engine::Quat::identity);
    int lost = 0;
    car->throttleInput = 1.0f;
    // The condition also stores the loss, so the run ends at the first step that costs points and
    // lost holds that amount. The limit of 600 steps is 12 seconds.
    ASSERT_TRUE(tw.StepUntil([&] { return (lost = 100 - hp->hp) > 0; }, 600, kDt));
    EXPECT_GE(lost, 5);
    // Ordinary objects cost 5, 8 or 10 per hit, so two hits counted for one impact could pass the
    // limit, for example 5 + 8 = 13.
    EXPECT_LE(lost, 10) << "one hard knock, one step of the ladder";
    // Still short of the wall's position, so the car was stopped and did not pass through.
    EXPECT_LT(root->transform().position().z, 30.0f);
}
