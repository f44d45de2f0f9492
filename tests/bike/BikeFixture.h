#pragma once
// A bike on flat ground in a headless world stepped one physics step per frame.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "base/GameStateManager.h"
#include "bike/SkidmarkController.h"
#include "bike/TorquixBikeControllerPro.h"
#include "content/BikeTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "support/TestWorld.h"

class BikeTest : public ::testing::Test {
protected:
    using Bike = TorquixBP_Pro::TorquixBikeControllerPro;
    static constexpr double kDt = 0.02;  // one physics step per frame

    void SetUp() override {
        engine::Input::Reset();
        engine::Physics::ResetLayerCollisionMatrix();
        RegisterBikeTemplates();
    }
    void TearDown() override { engine::Input::Reset(); }

    // Ground top at y = 0; the bike at the origin facing +Z; a few frames so it has run.
    Bike* Spawn(int id = 0, bool mainState = false) {
        if (mainState) {
            engine::GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
            GameStateManager::Main();
        }
        auto* g = engine::GameObject::Create("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<engine::BoxCollider>()->SetSize({5000, 1, 5000});
        bike = SpawnBike(id, {0, 0, 0})->GetComponent<Bike>();
        Steps(1);
        return bike;
    }
    void Steps(int n) { tw.StepFrames(n, kDt); }
    void Seconds(double s) { Steps(static_cast<int>(std::lround(s / kDt))); }
    void Hold(engine::KeyCode key, bool down = true) { engine::Input::SetKey(key, down); }
    float Vz() const { return bike->localBikeVelocity.z; }
    engine::Rigidbody* Rb() const { return bike->bikeReferences.BikeRb.Get(); }
    engine::Transform& RotatorT() const { return bike->bikeReferences.Rotator->transform(); }
    // Sets the bike moving along its heading at once.
    void Launch(float speed) {
        Rb()->SetVelocity(RotatorT().forward() * speed);
        Steps(1);
    }

    testing_support::TestWorld tw;
    Bike* bike = nullptr;
};
