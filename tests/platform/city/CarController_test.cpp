#include <gtest/gtest.h>

#include <cmath>

#include "platform/city/CarController.h"
#include "platform/city/CarDamage.h"
#include "platform/city/CarWheel.h"
#include "platform/city/TrafficCars.h"
#include "platform/city/VehicleSceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Primitives.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class CarTest : public ::testing::Test {
protected:
    void SetUp() override { Physics::ResetLayerCollisionMatrix(); }

    // A ground box whose top face passes through the origin, tilted by `euler` degrees.
    void Ground(const Vector3& euler = Vector3(0.0f), const Vector3& offset = Vector3(0.0f)) {
        auto* g = GameObject::Create("Ground");
        const Quaternion q = Quat::Euler(euler);
        g->transform().SetPositionAndRotation(offset + q * Vector3(0, -0.5f, 0), q);
        g->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    }
    CarController* Car(const Vector3& at = Vector3(0, kCarRestHeight, 0), const Quaternion& q = Quat::identity) {
        GameObject* g = BuildTrafficCar(false, 0, palette);
        auto* c = g->GetComponent<CarController>();
        c->Teleport(at, q);
        return c;
    }
    void Seconds(float s) { tw.StepFrames(static_cast<int>(std::lround(s / 0.02f)), 0.02); }
    Vector3 Pos(CarController* c) { return c->transform().position(); }

    testing_support::TestWorld tw;
    CarPalette palette = CarPalette::Make();
};

}  // namespace

TEST_F(CarTest, DrivesToItsTopSpeedSteersAndKnowsTheGround) {
    Ground();
    auto* car = Car();
    Seconds(1.0f);
    EXPECT_TRUE(car->isGrounded());
    EXPECT_EQ(car->groundedWheels(), 4);
    car->maxSpeed = 50.0f;
    car->throttleInput = 1.0f;
    Seconds(12.0f);
    EXPECT_NEAR(car->speed(), 50.0f, 5.0f);  // km/h
    EXPECT_NEAR(car->forwardSpeed(), 50.0f / 3.6f, 1.5f);
    EXPECT_GT(Pos(car).z, 60.0f);
    EXPECT_NEAR(Pos(car).x, 0.0f, 0.5f);  // straight ahead
    // Positive steer turns right (towards +X).
    car->steerInput = 1.0f;
    Seconds(1.5f);
    EXPECT_GT(car->transform().forward().x, 0.3f);
    EXPECT_GT(car->transform().up().y, 0.95f);  // still on its wheels

    // Dropped from high up, it is in the air until it lands.
    auto* other = Car(Vector3(30, 20, 0));
    Seconds(0.1f);
    EXPECT_FALSE(other->isGrounded());
    Seconds(3.0f);
    EXPECT_TRUE(other->isGrounded());
}

TEST_F(CarTest, ParkedOnASlopeStaysParked) {
    // Slopes of 8 degrees, nose-up and side-on, each far from the other: the stock friction
    // let a parked car creep down both.
    struct Case {
        Vector3 tilt, offset;
    };
    for (const Case& c : {Case{{-8, 0, 0}, {0, 0, 0}}, Case{{0, 0, 8}, {2000, 0, 0}}}) {
        Ground(c.tilt, c.offset);
        const Quaternion q = Quat::Euler(c.tilt);
        auto* car = Car(c.offset + q * Vector3(0, kCarRestHeight, 0), q);
        auto* loose = Car(c.offset + q * Vector3(8, kCarRestHeight, 0), q);
        loose->restSpeed = 0.0f;  // no rest hold: the stock behaviour
        Seconds(2.0f);
        const Vector3 settled = Pos(car), looseSettled = Pos(loose);
        Seconds(20.0f);
        EXPECT_LT(Vec3::Distance(Pos(car), settled), 0.02f) << "tilt " << c.tilt.x << "," << c.tilt.z;
        EXPECT_TRUE(car->holding());
        EXPECT_GT(Vec3::Distance(Pos(loose), looseSettled), 0.2f) << "tilt " << c.tilt.x << "," << c.tilt.z;
    }
}

TEST_F(CarTest, BrakedToAStandstillItDoesNotShake) {
    Ground();
    auto* car = Car();
    Seconds(1.0f);
    car->throttleInput = 1.0f;
    Seconds(1.0f);
    car->throttleInput = 0.0f;
    car->brakeInput = 1.0f;
    car->restSpeed = 0.0f;  // the brakes alone, no rest hold
    // The rolling and brake impulses of four wheels together stop the car once, without
    // overshooting into a rocking back and forth.
    float previous = car->forwardSpeed();
    int reversals = 0;
    for (int i = 0; i < 150; ++i) {
        Seconds(0.02f);
        const float v = car->forwardSpeed();
        if (std::abs(v) > 0.05f && std::signbit(v) != std::signbit(previous)) ++reversals;
        previous = v;
    }
    EXPECT_EQ(reversals, 0);
    float worst = 0.0f, worstSpin = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Seconds(0.02f);
        worst = std::max(worst, Vec3::Magnitude(car->velocity()));
        worstSpin = std::max(worstSpin, Vec3::Magnitude(car->rigidbody()->angularVelocity()));
    }
    EXPECT_LT(worst, 0.02f);
    EXPECT_LT(worstSpin, 0.02f);
}

TEST_F(CarTest, BrakeWinsOverThrottle) {
    Ground();
    auto* car = Car();
    Seconds(1.0f);
    car->throttleInput = 1.0f;
    Seconds(4.0f);
    ASSERT_GT(car->forwardSpeed(), 8.0f);
    car->brakeInput = 1.0f;  // throttle still held
    Seconds(3.0f);
    EXPECT_LT(std::abs(car->forwardSpeed()), 0.3f);
    const Vector3 stopped = Pos(car);
    Seconds(2.0f);
    EXPECT_LT(Vec3::Distance(Pos(car), stopped), 0.1f);
}

TEST_F(CarTest, EngineStopNitroAndDetachedWheel) {
    Ground();
    auto* car = Car();
    Seconds(1.0f);
    car->KillEngine();
    car->throttleInput = 1.0f;
    Seconds(2.0f);
    EXPECT_LT(car->speed(), 0.5f);
    car->StartEngine();
    Seconds(2.0f);
    const float plain = car->forwardSpeed();
    EXPECT_GT(plain, 3.0f);

    // Boost: quicker off the line (as far as the tyres grip), and the tank runs dry in its
    // duration.
    auto* boosted = Car(Vector3(20, kCarRestHeight, 0));
    auto* normal = Car(Vector3(-20, kCarRestHeight, 0));
    Seconds(1.0f);
    boosted->nitroDuration = 1.0f;
    boosted->nitroBoost = 1.0f;
    for (auto* c : {boosted, normal}) c->throttleInput = 1.0f;
    boosted->boostInput = 1.0f;
    Seconds(0.5f);
    EXPECT_TRUE(boosted->boosting());
    EXPECT_GT(boosted->forwardSpeed(), normal->forwardSpeed() * 1.1f);
    Seconds(0.7f);
    EXPECT_LT(boosted->nitro(), 0.05f);
    EXPECT_FALSE(boosted->boosting());

    // Stop: no control, brakes on.
    car->Stop();
    Seconds(4.0f);
    EXPECT_LT(car->speed(), 0.5f);
    EXPECT_FALSE(car->engineRunning());

    // A detached wheel falls off as its own body; the car leans onto that corner.
    CarWheel* wheel = car->wheels().front();
    GameObject* model = wheel->model.Get();
    car->DetachWheel(wheel);
    EXPECT_TRUE(wheel->detached());
    EXPECT_EQ(model->transform().parent(), nullptr);
    EXPECT_NE(model->GetComponent<Rigidbody>(), nullptr);
    Seconds(1.0f);
    EXPECT_FALSE(wheel->grounded());
    EXPECT_LE(car->groundedWheels(), 3);
    EXPECT_GE(car->groundedWheels(), 2);
    car->DetachWheel(wheel);  // twice changes nothing
    EXPECT_EQ(car->wheels().size(), 4u);
}

TEST_F(CarTest, DamageBreaksPartsOffAndTheCameraWidensWithSpeed) {
    Ground();
    auto* car = Car();
    GameObject* bumper = Primitives::Create(PrimitiveType::Cube, "Bumper", car->gameObject());
    bumper->transform().SetLocalPosition({0, 0.1f, 2.3f});
    bumper->transform().SetLocalScale({1.7f, 0.25f, 0.2f});
    auto* part = bumper->AddComponent<DetachablePart>();
    auto* damage = car->gameObject()->AddComponent<CarDamage>();
    EXPECT_EQ(damage->controller(), car);  // found on the car
    Seconds(0.5f);
    part->CheckJoint();
    EXPECT_TRUE(part->broken());
    EXPECT_EQ(bumper->transform().parent(), nullptr);
    ASSERT_NE(bumper->GetComponent<Rigidbody>(), nullptr);
    part->CheckJoint();  // once only
    damage->DetachWheel(car->wheels()[1]);
    EXPECT_TRUE(car->wheels()[1]->detached());
    Seconds(2.0f);
    EXPECT_LT(bumper->transform().position().y, 0.5f);  // fell to the ground

    // The follow camera of the active player vehicle: narrow at rest, wider at speed.
    auto* other = Car(Vector3(40, kCarRestHeight, 0));
    auto* scene = GameObject::Create("VehicleScene")->AddComponent<VehicleSceneManager>();
    EXPECT_EQ(VehicleSceneManager::Instance(), scene);
    auto* camObject = GameObject::Create("PlayerCamera");
    auto* cam = camObject->AddComponent<Camera>();
    scene->activePlayerCamera = camObject->AddComponent<VehicleCamera>();
    scene->activePlayerVehicle = other;
    Seconds(0.5f);
    EXPECT_NEAR(cam->fieldOfView, 38.0f, 0.5f);
    other->maxSpeed = 40.0f;
    other->throttleInput = 1.0f;
    Seconds(10.0f);
    EXPECT_GT(cam->fieldOfView, 50.0f);
    EXPECT_LE(cam->fieldOfView, 56.0f);
    EXPECT_LT(Vec3::Distance(camObject->transform().position(), other->transform().position()), 10.0f);
}
