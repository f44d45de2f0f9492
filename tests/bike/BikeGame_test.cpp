// The bike in the game: hit points and damage, catalogue stats, boost pads, appearance from the
// catalogue, the rider's rig, the crash ragdoll and the camera rig.
#include <set>

#include "BikeFixture.h"
#include "bike/BikeComponent.h"
#include "bike/BikeCustom.h"
#include "bike/BikeHP.h"
#include "bike/GirlCustom.h"
#include "bike/BikeSeams.h"
#include "bike/CameraController.h"
#include "base/GameStateManager.h"
#include "bike/Character.h"
#include "bike/UiButton_TQX_Pro.h"
#include "content/RiderBuilder.h"
#include "bike/RagdollActivator.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

using TorquixBP_Pro::CameraController;
using TorquixBP_Pro::RagdollActivator;
using engine::GameObject;
using engine::Vector3;

namespace {

// Shortcuts to the bike's game components on top of BikeTest. They look the component up through
// the current bike on each call, so they need Spawn first and a bike that still exists.
class BikeGameTest : public BikeTest {
protected:
    // The seams hold lambdas that capture a test's locals by reference. They are dropped before
    // the base tears down, so nothing ending there can call into a test that has already returned.
    void TearDown() override {
        RideSeams::Clear();
        BikeTest::TearDown();
    }
    BikeHP* Hp() const { return bike->GetComponent<BikeHP>(); }
    BikeCustom* Custom() const { return bike->GetComponent<BikeCustom>(); }
    RagdollActivator* Ragdoll() const { return bike->GetComponent<RagdollActivator>(); }
    // The bike refers to the rig's GameObject, not to the component, and the result is null when
    // that reference is empty.
    CameraController* Rig() const {
        GameObject* g = bike->bikeReferences.cameraController.Get();
        return g ? g->GetComponent<CameraController>() : nullptr;
    }
    // Read again at each call, so a check sees whichever material the mesh has by then.
    engine::Material* Body() const { return Custom()->bodyMesh->sharedMaterial.get(); }
    // A box with a collider and no Rigidbody. The position is its middle, so a box that stands on
    // the ground needs a centre at half its height: 0.06 for a kerb 0.12 high.
    GameObject* Wall(const Vector3& centre, const Vector3& size) {
        auto* g = GameObject::Create("Wall");
        g->transform().SetPosition(centre);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        return g;
    }
};

}  // namespace

// Feeds TakeHit a tag and a strength directly, without physics, then takes the bike through
// breaking, repair and breaking again. The seams stand in for the HUD and count what reaches it.
TEST_F(BikeGameTest, DamageByTagAndStrengthStopsAtZeroAndBreaksOnce) {
    Spawn();
    struct Case {
        const char* tag;
        float x;
        int cost;
        int offences;
    };
    // The columns are tag, strength, hit points lost and offences counted. Cost depends on both
    // inputs: a strength of 0.15 costs an untagged object 5 but traffic nothing, and Traffic at
    // 0.25 is the one case that counts an offence.
    const Case cases[] = {
        {"Traffic", 0.15f, 0, 0}, {"Traffic", 0.25f, 3, 1}, {"Police", 0.08f, 20, 0}, {"Police", 0.35f, 28, 0},
        {"Obstacle", 0.45f, 10, 0}, {"Untagged", 0.35f, 8, 0}, {"Untagged", 0.15f, 5, 0}, {"Untagged", 0.05f, 0, 0},
    };
    // Hit points stop at 0, so a start of -1 shows up if the bar is not told. The first case costs
    // nothing and still expects the bar to receive 100.
    int offences = 0, shown = -1;
    RideSeams::countOffence = [&] { ++offences; };
    RideSeams::showHP = [&](int hp) {
        shown = hp;
        return true;
    };
    for (const Case& c : cases) {
        // Back to 100 before each case so that costs do not add up: Police at 0.35 must leave 72,
        // whatever came before it.
        Hp()->hp = 100;
        offences = 0;
        Hp()->TakeHit(c.tag, c.x);
        EXPECT_EQ(Hp()->hp, 100 - c.cost) << c.tag << " " << c.x;
        EXPECT_EQ(offences, c.offences) << c.tag << " " << c.x;
        EXPECT_EQ(shown, Hp()->hp) << "the bar shows the new value";
    }
    int crashes = 0, lowHp = 0;
    // The comma operator counts the call and still returns the bool that the seam hands back.
    RideSeams::crashPopup = [&] { return ++crashes, true; };
    RideSeams::lowHpOverlay = [&] { return ++lowHp, true; };
    // This hit costs 10, so 25 becomes 15, the value at which the overlay is expected.
    Hp()->hp = 25;
    Hp()->TakeHit("Untagged", 0.45f);
    EXPECT_EQ(lowHp, 1) << "15 starts the low-hit-point overlay";
    Hp()->hp = 6;
    Hp()->TakeHit("Police", 0.5f);  // 30 more than it has
    EXPECT_EQ(Hp()->hp, 0) << "never below 0";
    EXPECT_EQ(shown, 0);
    Hp()->BreakCarState();
    Hp()->BreakCarState();
    EXPECT_EQ(crashes, 1) << "one popup per breaking";
    EXPECT_TRUE(Ragdoll()->isRagdollActivated) << "the rider is thrown off";
    // The order matters: the bike is brought back first, then repaired, and the BreakCarState call
    // at 100 must not open a popup. From here to the end the count may rise by just one, although
    // four hard hits follow.
    Ragdoll()->ResetBike();
    Hp()->hp = 100;  // the repair
    Hp()->BreakCarState();
    Hp()->TakeHit("Police", 2.0f);
    Hp()->TakeHit("Police", 2.0f);
    Hp()->TakeHit("Police", 2.0f);
    Hp()->TakeHit("Police", 2.0f);
    EXPECT_EQ(crashes, 2) << "a new breaking opens a new popup";
}

// NaN compares false with any limit, so an impulse that is not a number has to be caught before it
// is measured against a threshold. The handlers are called directly with a hand-made collision.
TEST_F(BikeGameTest, ContactsWithoutAFiniteImpulseCostNothing) {
    Spawn();
    auto* other = GameObject::Create("Prop");
    engine::Collision col;
    col.gameObject = other;
    col.impulse = {std::nanf(""), 0, 0};
    Hp()->hp = 100;
    Hp()->OnCollisionEnter(col);
    EXPECT_EQ(Hp()->hp, 100);
    EXPECT_TRUE(tw.log().Contains("no finite impulse"));
    // With a contact point present the ragdoll has a height to judge, so it is the impulse that
    // must stop the throw.
    col.contacts.push_back({});
    Ragdoll()->OnCollisionEnter(col);
    EXPECT_FALSE(Ragdoll()->isRagdollActivated);
}

// Upgrades are bought in the save after the bike was spawned, so GetCarData is called by hand to
// carry them into the bike's settings.
TEST_F(BikeGameTest, UpgradeLevelsSetTopSpeedAndAcceleration) {
    Spawn(3);
    auto* user = UserDataManager::Instance();
    const CarItemData* car = GameDataManager::Instance()->GetItemCarData(3);
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < 4; ++i) user->SetCarUpgrade(UpgradeType::Speed, 3);
    for (int i = 0; i < 3; ++i) user->SetCarUpgrade(UpgradeType::Accel, 3);
    user->SetCarUpgrade(UpgradeType::Handling, 3);  // no effect on the bike
    auto* component = bike->GetComponent<BikeComponent>();
    component->GetCarData(3);
    // The levels are read back instead of taken as 4 and 3, so the check follows what the save
    // really holds.
    const int speed = user->GetCarUpgrade(UpgradeType::Speed, 3), accel = user->GetCarUpgrade(UpgradeType::Accel, 3);
    // A fifth of the catalogue speed, plus 5% of that per level: a speed of 200 at level 4 gives
    // 40 + 8 = 48.
    EXPECT_NEAR(bike->bikeSettings.maxSpeed, car->speed / 5.0f + car->speed / 5.0f * speed * 0.05f, 1e-4f);
    // Acceleration gains a flat 0.1 per level, whatever the base: 5 at level 3 gives 5.3.
    EXPECT_NEAR(bike->bikeSettings.acceleration, car->accel + accel * 0.1f, 1e-4f);
    const float before = bike->bikeSettings.maxSpeed;
    component->GetCarData(999);  // not in the catalogue
    EXPECT_FLOAT_EQ(bike->bikeSettings.maxSpeed, before);
}

// The pad is one object whose tag is changed midway, and the trigger handlers are called directly,
// so it need not overlap the bike.
TEST_F(BikeGameTest, BoostPadsPushAlongTheHeadingAndTheGirlTriggerLoadsOnce) {
    Spawn();
    // With the Rotator turned 90 degrees from the root, a push along the wrong one of the two
    // would show up in z instead of x.
    RotatorT().SetRotation(engine::Quat::Euler(0, 90, 0));  // heading +X; the root still faces +Z
    Steps(1);
    // Starting from rest, the speed found after the step comes from the pad.
    Rb()->SetVelocity(Vector3(0.0f));
    auto* pad = GameObject::Create("Pad");
    pad->SetTag("ArrowSpeed");
    auto* trigger = pad->AddComponent<engine::BoxCollider>();
    bool effect = false;
    RideSeams::colorAdjustments = [&](bool on) { return effect = on, true; };
    auto* component = bike->GetComponent<BikeComponent>();
    component->OnTriggerEnter(trigger);
    Steps(1);
    EXPECT_TRUE(effect);
    EXPECT_GT(Rb()->velocity().x, 10.0f) << "pushed along the Rotator's forward";
    EXPECT_LT(std::abs(Rb()->velocity().z), 1.0f);
    component->OnTriggerExit(trigger);
    EXPECT_FALSE(effect);
    int loads = 0;
    RideSeams::loadScene = [&](const std::string& scene) {
        EXPECT_EQ(scene, "UnlockGirl");
        ++loads;
    };
    pad->SetTag("Girl");
    component->OnTriggerEnter(trigger);
    // The bike can enter the same trigger again before the new scene takes over, and that must not
    // start a second load.
    component->OnTriggerEnter(trigger);
    EXPECT_EQ(loads, 1);
}

// Applies each catalogue entry in turn and compares names on the bike with names in the catalogue.
// Textures and colours are checked straight after the call; rims and skins get a step first,
// because they are loaded and arrive later.
TEST_F(BikeGameTest, EveryCataloguePartShowsOnTheBike) {
    Spawn();
    const GaraCustomData& data = GameDataManager::Instance()->garaCustomData;
    BikeCustom* c = Custom();
    auto* front = c->wheelF.Get();
    for (const auto& tire : data.tire) {
        c->CustomCar(ItemType::Tire, tire.id);
        ASSERT_TRUE(front->tire->sharedMaterial->mainTexture);
        EXPECT_EQ(front->tire->sharedMaterial->mainTexture->name, tire.texture);
        EXPECT_EQ(c->wheelR->tire->sharedMaterial->mainTexture->name, tire.texture);
    }
    for (const auto& disc : data.dishBrake.list) {
        c->CustomCar(ItemType::DishBrake, disc.id);
        EXPECT_EQ(front->dishBrake->sharedMaterial->mainTexture->name, disc.texture);
    }
    // Id 0 is no entry of the list: it brings back the default disc, which depends on the type of
    // motorbike.
    c->CustomCar(ItemType::DishBrake, 0);
    EXPECT_EQ(front->dishBrake->sharedMaterial->mainTexture->name,
              c->motorType == MotorType::X ? data.dishBrake.defaultX.texture : data.dishBrake.defaultSport.texture);
    for (const auto& colour : data.color) {
        c->CustomCar(ItemType::Color, colour.id);
        EXPECT_EQ(Body()->color, colour.color);
        c->CustomCar(ItemType::Smoke, colour.id);
        EXPECT_EQ(c->smokecolor, colour.color);
        // The smoke is half transparent whatever the catalogue colour's own alpha is.
        EXPECT_FLOAT_EQ(c->smoke->startColor.a, 0.5f);
        EXPECT_FLOAT_EQ(bike->tireSmoke_ps()->startColor.r, colour.color.r) << "the live tyre smoke follows";
    }
    for (const auto& rim : *GameDataManager::Instance()->GetRimItemArray(c->motorType)) {
        c->CustomCar(ItemType::Rim, rim.id);
        Steps(1);
        EXPECT_EQ(front->rimMesh->sharedMesh->name, rim.meshFName);
        // An empty rear name means that the rear wheel shares the front wheel's mesh.
        EXPECT_EQ(c->wheelR->rimMesh->sharedMesh->name, rim.meshRName.empty() ? rim.meshFName : rim.meshRName);
    }
    // A set keeps one copy of each name, so two skins sharing a decal would leave it too small.
    // Skin 0 has no decal, hence one fewer than the catalogue's size.
    std::set<std::string> decals;
    for (const auto& skin : data.skin) {
        c->CustomCar(ItemType::Skin, skin.id);
        Steps(1);
        EXPECT_EQ(Body()->GetFloat("_UseDecal"), skin.id == 0 ? 0.0f : 1.0f) << skin.id;
        if (skin.id != 0) decals.insert(Body()->GetTexture("_DecalText_01")->name);
    }
    EXPECT_EQ(decals.size(), data.skin.size() - 1) << "every skin its own decal";
    // Unknown ids change nothing and say so.
    const engine::Color before = Body()->color;
    c->CustomCar(ItemType::Color, 999);
    EXPECT_EQ(Body()->color, before);
    EXPECT_TRUE(tw.log().Contains("BikeCustom: no colour 999"));
}

// Part loads answer in a later step, so a choice can change while one is under way. Each block
// starts a load, overtakes it or makes it fail, then steps twice to let the answers arrive.
TEST_F(BikeGameTest, StaleOrFailedPartLoadsNeverOverwriteANewerChoice) {
    Spawn();
    BikeCustom* c = Custom();
    c->LoadSkin(3);
    c->LoadSkin(5);  // chosen before the first load answers
    Steps(2);
    EXPECT_EQ(Body()->GetTexture("_DecalText_01")->name, "decal_motor_5");
    c->LoadSkin(7);
    // Taking the decal off has to overtake the pending load of skin 7 as well; otherwise the late
    // answer would switch the decal back on.
    c->CustomCar(ItemType::Skin, 0);  // no decal, while the load is on its way
    Steps(2);
    EXPECT_EQ(Body()->GetFloat("_UseDecal"), 0.0f);
    // Kept as a pointer, so the later comparison asks for the very same mesh and not just an equal
    // name.
    auto mesh = c->wheelF->rimMesh->sharedMesh;
    c->LoadRimF("no_such_rim");
    Steps(2);
    EXPECT_EQ(c->wheelF->rimMesh->sharedMesh, mesh) << "a failed load leaves the rim";
    EXPECT_TRUE(tw.log().Contains("MeshWheel/no_such_rim.mesh"));
    // A load whose bike is gone when it completes is dropped.
    c->LoadSkin(9);
    c->LoadRimR("rim_sport_2_f");
    // Destroyed at once with two loads still open. The steps that follow let them complete, and
    // the test passes if they do so without touching the dead bike. The pointer is cleared because
    // it would dangle.
    engine::DestroyImmediate(bike->gameObject());
    bike = nullptr;
    Steps(2);
}

// One character goes through a chain of choices, and each check relies on those before it: the
// trousers that return near the end are the ones chosen ahead of the set.
TEST_F(BikeGameTest, OutfitSlotsFollowTheirRules) {
    Spawn();
    auto* ch = bike->GetComponentInChildren<Character>(true);
    ASSERT_NE(ch, nullptr);
    // An empty reference counts as not shown, the same as an object that is there but inactive.
    auto shown = [](const engine::Ref<GameObject>& g) { return g && g->activeSelf(); };
    ch->CustomCharacter(ItemType::Mask, 1);
    ASSERT_TRUE(shown(ch->maskOn));
    ch->CustomCharacter(ItemType::Glasses, 1);
    EXPECT_TRUE(shown(ch->glassesOn));
    EXPECT_FALSE(shown(ch->maskOn)) << "glasses and mask exclude each other";
    ch->CustomCharacter(ItemType::Glasses, 0);  // idPos -1
    EXPECT_FALSE(shown(ch->glassesOn));
    ch->CustomCharacter(ItemType::Shirt, 2);
    ch->CustomCharacter(ItemType::Pants, 2);
    // A set covers the whole body, so it hides shirt, trousers and the bare body mesh; the head
    // stays visible.
    ch->CustomCharacter(ItemType::Set, 1);
    EXPECT_TRUE(shown(ch->setOn));
    EXPECT_FALSE(shown(ch->shirtOn));
    EXPECT_FALSE(shown(ch->pantsOn));
    EXPECT_FALSE(shown(ch->body));
    EXPECT_TRUE(shown(ch->head));
    // Choosing a single piece ends the set. The shirt asked for is number 3, but trousers are
    // needed too, so number 2 from before returns.
    ch->CustomCharacter(ItemType::Shirt, 3);
    EXPECT_TRUE(shown(ch->pantsOn)) << "the last trousers come back";
    EXPECT_FALSE(shown(ch->setOn));
    const auto* shirt = GameDataManager::Instance()->GetCharItemArray(ItemType::Shirt);
    auto* r = ch->shirtOn->GetComponent<engine::MeshRenderer>();
    // The array is indexed by position, so entry 3 is the shirt chosen by id 3 above.
    EXPECT_EQ(r->sharedMaterial->color, (*shirt)[3].color) << "tinted from the catalogue";
}

// Rides under throttle and steers 60 steps to each side, comparing both hands with their grips
// after each step.
TEST_F(BikeGameTest, HandsStayOnTheGripsWhileSteeringAndLeaning) {
    Spawn();
    auto* anim = bike->GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(anim, nullptr);
    Launch(12.0f);
    Hold(engine::KeyCode::UpArrow);
    for (auto key : {engine::KeyCode::RightArrow, engine::KeyCode::LeftArrow}) {
        Hold(key);
        for (int i = 0; i < 60; ++i) {
            Steps(1);
            for (auto [bone, grip] : {std::pair{engine::HumanBodyBones::LeftHand, "leftHandTarget"},
                                      std::pair{engine::HumanBodyBones::RightHand, "rightHandTarget"}}) {
                const Vector3 hand = anim->GetBoneTransform(bone)->transform().position();
                // The grips are found below the steering transform, so they turn with the bars and
                // the hands have to follow.
                const Vector3 target = bike->bikeReferences.BikeSteering->transform().Find(grip)->position();
                ASSERT_LT(engine::Vec3::Distance(hand, target), 0.03f) << grip << " frame " << i;
            }
        }
        Hold(key, false);
    }
    // Makes sure the loop tested something: on an upright bike the hands could stay put without
    // following.
    EXPECT_GT(std::abs(bike->currentLeanAngle), 5.0f) << "the bike leaned";
}

TEST_F(BikeGameTest, AHardHitAboveTheMiddleThrowsTheRiderAndARepairRestores) {
    Spawn();
    // The wall reaches from the ground to a height of 3, with its near face at z = 11.5, so the
    // bike can strike it above its own middle.
    Wall({0, 1.5f, 12}, {20, 3, 1});
    Launch(25.0f);
    Hold(engine::KeyCode::UpArrow);
    ASSERT_TRUE(tw.StepUntil([&] { return Ragdoll()->isRagdollActivated; }, 200, kDt));
    RagdollActivator* r = Ragdoll();
    EXPECT_FALSE(bike->gameObject()->activeSelf()) << "the live bike is off";
    GameObject* rider = r->characterRagdollInstance();
    ASSERT_NE(rider, nullptr);
    auto bodies = rider->GetComponentsInChildren<engine::Rigidbody>();
    EXPECT_GE(bodies.size(), 15u);
    ASSERT_NE(r->hipTransform.Get(), nullptr);
    // The position at the moment of the throw, to be compared with the one 30 steps later.
    const Vector3 hips = r->hipTransform->transform().position();
    Steps(30);
    EXPECT_GT(engine::Vec3::Distance(hips, r->hipTransform->transform().position()), 0.2f) << "the ragdoll moves";
    EXPECT_TRUE(r->bikeRagdollInstance);
    // The camera's target is handed over to the ragdoll because the live bike is switched off;
    // ResetBike has to hand it back.
    EXPECT_TRUE(Rig()->cameras[0]->Follow.Is(r->hipTransform.Get())) << "the camera follows the hips";
    r->ForceActivateRagdoll();  // already out: nothing
    // Undoes the throw: the bike is live again, the ragdoll goes and throttle is allowed. The two
    // steps give removal and camera time to take effect.
    r->ResetBike();
    Steps(2);
    EXPECT_TRUE(bike->gameObject()->activeSelf());
    EXPECT_FALSE(r->isRagdollActivated);
    EXPECT_EQ(r->characterRagdollInstance(), nullptr);
    EXPECT_TRUE(Rig()->cameras[0]->Follow.Is(bike->bikeReferences.Rotator.Get())) << "back on the bike";
    EXPECT_TRUE(bike->canAccelerate);
}

// First a real ride over a kerb, then the rule by itself with made-up contact points and impulses.
TEST_F(BikeGameTest, ALowKerbOrTheGroundNeverThrowsTheRider) {
    Spawn();
    auto* kerb = Wall({0, 0.06f, 10}, {20, 0.12f, 0.4f});
    (void)kerb;
    Launch(15.0f);
    Hold(engine::KeyCode::UpArrow);
    Seconds(2.0);
    EXPECT_FALSE(Ragdoll()->isRagdollActivated);
    EXPECT_GT(bike->transform().position().z, 12.0f) << "rode over it";
    // The rule itself: at the centre's height no throw; above it, more than 10 per unit of mass.
    RagdollActivator* r = Ragdoll();
    const float m = Rb()->mass();
    auto* col = bike->bikeReferences.collider.Get();
    // The collider's centre is stored in its own space, while contact points are in world space,
    // so it is converted first.
    const Vector3 centre = col->transform().TransformPoint(col->center());
    // Height decides before strength: an impulse five times the limit does not throw when it lands
    // level with the centre.
    EXPECT_FALSE(r->Throws(centre, {0, 0, 50 * m})) << "level with the middle";
    EXPECT_FALSE(r->Throws(centre + Vector3(0, 0.1f, 0), {0, 0, 10 * m})) << "exactly 10 per unit of mass";
    // Impulse divided by mass is a change of speed, so the limit is the same for a light and a
    // heavy bike. It is strict: 10 stays on, 10.5 throws.
    EXPECT_TRUE(r->Throws(centre + Vector3(0, 0.1f, 0), {0, 0, 10.5f * m}));
}

TEST_F(BikeGameTest, TheCameraRigGoesWithItsBike) {
    Spawn();
    CameraController* rig = Rig();
    ASSERT_NE(rig, nullptr);
    // Without a parent the rig would outlive the bike, as destroying an object takes just its own
    // children along. It therefore has to be removed separately.
    EXPECT_EQ(rig->transform().parent(), nullptr) << "detached when made";
    EXPECT_EQ(rig->gameObject()->name(), "CameraController_" + bike->gameObject()->name());
    // Taken while the rig exists; the reference reads as empty once its object is destroyed.
    engine::Ref<GameObject> rigObject = rig->gameObject();
    engine::Destroy(bike->gameObject());
    bike = nullptr;
    Steps(3);
    EXPECT_FALSE(rigObject) << "no rig left following nothing";
}

TEST_F(BikeGameTest, FieldOfViewFollowsSpeedAndNitroShakesTheCamera) {
    Spawn();
    CameraController* rig = Rig();
    Launch(bike->bikeSettings.maxSpeed);
    Hold(engine::KeyCode::UpArrow);
    Seconds(2.0);
    EXPECT_GT(rig->cameras[0]->fieldOfView, 75.0f);
    // With the threshold at 0, any speed is enough to shake, so the nitro alone decides.
    rig->speedThresholdForShake = 0.0f;
    // The nitro time is set before OnNitro is called, so that the nitro has time to run.
    bike->nitroTime = 4.0f;
    bike->OnNitro();
    EXPECT_FLOAT_EQ(rig->minFOV, 58.0f);
    Steps(2);
    EXPECT_TRUE(rig->isShaking);
    EXPECT_GT(rig->cameraNoise[0]->m_AmplitudeGain, 0.5f);
    // Switching must stop the shake on the camera being left, or its noise would still be there
    // when it is used again.
    rig->SwitchCamera();
    EXPECT_FALSE(rig->isShaking);
    EXPECT_FLOAT_EQ(rig->cameraNoise[0]->m_AmplitudeGain, 0.0f);
    EXPECT_TRUE(rig->cameras[1]->gameObject()->activeSelf());
    EXPECT_FALSE(rig->cameras[0]->gameObject()->activeSelf());
    // Now threshold and top speed are equal, so the span between them is 0. Scaling the shake by
    // that span must give a gain of 0 and not NaN.
    rig->speedThresholdForShake = bike->bikeSettings.maxSpeed;
    Steps(1);
    EXPECT_FLOAT_EQ(rig->cameraNoise[1]->m_AmplitudeGain, 0.0f) << "no division by zero";
}

// Replaces the HUD with local objects and follows one ride: distance, brake light, air title and
// the final save. Play and the seams are set before Spawn, so the bike has them from its first
// step.
TEST_F(BikeGameTest, InPlayTheBikeCountsItsDistanceDrivesTheTitlesAndTheBrakeLight) {
    GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
    GameStateManager::Play();
    // Records the calls in order and also keeps the two flags up to date, so the bike can see that
    // a title is running and need not start it again.
    struct Titles : IScoreTitles {
        bool air = false, drift = false;
        std::vector<std::string> calls;
        bool isAirTime() const override { return air; }
        bool isDriftDis() const override { return drift; }
        void StartScoreCount(ScoreTitleType t) override {
            calls.push_back("start" + std::to_string(static_cast<int>(t)));
            if (t == ScoreTitleType::AirTime) air = true;
            if (t == ScoreTitleType::Drift) drift = true;
        }
        void EndScoreCount(ScoreTitleType t) override {
            calls.push_back("end" + std::to_string(static_cast<int>(t)));
            if (t == ScoreTitleType::AirTime) air = false;
            if (t == ScoreTitleType::Drift) drift = false;
        }
    } titles;
    float km = 0.0f;
    TorquixBP_Pro::BikeInput hud;
    auto* reverse = GameObject::Create("ReverseButton")->AddComponent<UiButton_TQX_Pro>();
    hud.ReverseButton = reverse;
    TorquixBP_Pro::BikeSeams::hudBikeInput = [&] { return &hud; };
    RideSeams::scoreTitles = [&]() -> IScoreTitles* { return &titles; };
    RideSeams::hudTotalDistance = [&] { return &km; };
    Spawn();
    auto* component = bike->GetComponent<BikeComponent>();
    Launch(20.0f);
    const Vector3 p0 = bike->transform().position();
    Steps(50);
    const float travelled = engine::Vec3::Distance(p0, bike->transform().position());
    // The ride is counted in km at 800 units each, so 20 units make 0.025.
    EXPECT_NEAR(km, travelled / 800.0f, 0.002f) << "800 units a km";
    EXPECT_FALSE(component->brakeLight->activeSelf());
    reverse->isPressed = true;
    Steps(1);
    EXPECT_TRUE(component->brakeLight->activeSelf()) << "on while the HUD's reverse button is held";
    reverse->isPressed = false;
    // Off the ground at speed: the air title; landing ends it.
    bike->transform().SetPosition(bike->transform().position() + Vector3(0, 2.5f, 0));
    Steps(3);
    ASSERT_FALSE(titles.calls.empty());
    // The titles are logged by enum number, and 0 is the air title. It must be the first call of
    // the ride.
    EXPECT_EQ(titles.calls.front(), "start0");
    ASSERT_TRUE(tw.StepUntil([&] { return bike->bikeIsGrounded; }, 200, kDt));
    Steps(1);
    EXPECT_EQ(titles.calls.back(), "end0");
    // Disabling the bike moves the ride's km into the save.
    const float saved = UserDataManager::Instance()->GetUserKm();
    // Copied beforehand, because disabling the bike sets km back to 0 once it has been added to
    // the save.
    const float ride = km;
    bike->gameObject()->SetActive(false);
    EXPECT_NEAR(UserDataManager::Instance()->GetUserKm(), saved + ride, 1e-4f);
    EXPECT_EQ(km, 0.0f);
    // TearDown clears RideSeams; this seam belongs to BikeSeams and points at the local hud, so it
    // is emptied here.
    TorquixBP_Pro::BikeSeams::hudBikeInput = nullptr;
}

TEST_F(BikeGameTest, TheWinCameraPlaysAndHandsBackAfterThreeRealSeconds) {
    Spawn();
    auto* component = bike->GetComponent<BikeComponent>();
    auto* city = GameObject::Create("CityVirtualCamera");
    city->SetActive(false);
    RideSeams::cityVirtualCamera = [&] { return city; };
    component->PlayCamWin();
    EXPECT_TRUE(component->camWin->gameObject()->activeSelf());
    EXPECT_EQ(component->camWin->currentState(), "CamWin");
    // Ending the win camera shows the city camera, which switches itself off after three seconds.
    component->EndCamWin();
    EXPECT_FALSE(component->camWin->gameObject()->activeSelf());
    EXPECT_TRUE(city->activeSelf());
    engine::Time::SetTimeScale(0.0f);  // real time: the pause does not hold it
    // Just past the three seconds, in steps of 0.1. Scaled time stands still meanwhile, so a timer
    // running on it would leave the city camera on.
    tw.StepSeconds(3.2, 0.1);
    // The time scale is global and would otherwise stay at 0 for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(city->activeSelf());
}

// The rider is thrown twice, first without the girl and then with her, and ResetBike comes between
// so that the second throw starts from a live bike.
TEST_F(BikeGameTest, TheGirlRidingAlongWearsHerSixSlotsAndFliesOffToo) {
    Spawn();
    auto* component = bike->GetComponent<BikeComponent>();
    ASSERT_NE(component->girl.Get(), nullptr);
    GameObject* girl = component->girl->gameObject();
    EXPECT_FALSE(girl->activeSelf()) << "no girl rides at first";
    GirlCustom* custom = component->girl.Get();
    for (auto* slot : {&custom->hair, &custom->shirt, &custom->shoes, &custom->pant, &custom->accessory, &custom->set})
        EXPECT_NE(slot->Get(), nullptr);
    Ragdoll()->ForceActivateRagdoll();
    EXPECT_EQ(Ragdoll()->girlRagdollInstance(), nullptr) << "no girl, no girl ragdoll";
    Ragdoll()->ResetBike();
    // Being active is what makes her a passenger, so she now gets a ragdoll of her own.
    girl->SetActive(true);
    Steps(1);
    Ragdoll()->ForceActivateRagdoll();
    ASSERT_NE(Ragdoll()->girlRagdollInstance(), nullptr);
    EXPECT_GE(Ragdoll()->girlRagdollInstance()->GetComponentsInChildren<engine::Rigidbody>().size(), 15u);
    Ragdoll()->ResetBike();
    Steps(1);
    EXPECT_EQ(Ragdoll()->girlRagdollInstance(), nullptr);
}
