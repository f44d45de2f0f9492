/*
 * Takes one door through a full open and close in a small physics world. The zone carries a
 * trigger box and the door component, which raises a separate child panel. A car tagged Traffic
 * inside the box must leave the door idle; a bike tagged Player must then start it. Once the bike
 * is moved out, the panel has to return to the height it began at.
 */
#include <gtest/gtest.h>

#include "city/Door.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(DoorTest, RisesWhileTheBikeIsNearAndDropsBackToItsClosedHeight) {
    testing_support::TestWorld tw;
    Physics::ResetLayerCollisionMatrix();
    GameObject* zone = GameObject::Create("GaraDoor");
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetSize({8, 4, 8});
    trigger->SetIsTrigger(true);
    GameObject* panel = GameObject::Create("door", zone);
    panel->transform().SetPosition({0, 2, 0});
    auto* door = zone->AddComponent<Door>();
    door->door = panel;
    door->moveY = 2.0f;

    // Traffic does not open it; the bike does.
    GameObject* car = GameObject::Create("Car");
    car->SetTag("Traffic");
    car->AddComponent<SphereCollider>();
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    tw.StepFrames(5, 0.02);
    EXPECT_FALSE(door->isRunning);
    car->transform().SetPosition({0, 0, 100});

    GameObject* bike = GameObject::Create("Motor");
    bike->SetTag("Player");
    bike->transform().SetPosition({0, 0, 2});
    // The collider is on a child while the tag and rigidbody are on the bike's root, so the object
    // touching the trigger is not itself tagged.
    GameObject::Create("Collider", bike)->AddComponent<SphereCollider>();
    bike->AddComponent<Rigidbody>()->SetUseGravity(false);
    tw.StepFrames(3, 0.02);
    EXPECT_TRUE(door->isRunning);
    tw.StepSeconds(2.1, 0.02);
    EXPECT_NEAR(panel->transform().position().y, Door::kOpenHeight, 1e-3f);

    bike->transform().SetPosition({0, 0, 50});
    tw.StepFrames(3, 0.02);
    EXPECT_FALSE(door->isRunning);
    tw.StepSeconds(2.1, 0.02);
    EXPECT_NEAR(panel->transform().position().y, 2.0f, 1e-3f);
}
