/*
 * Gives physics tests their common setup. GoogleTest builds a new fixture, and so a new tw, for
 * each test, but the layer collision matrix is static state, so it is reset both before and after.
 * Ground and Box return raw pointers to what they create, and Steps then advances it.
 */
#pragma once
// A headless world with helpers to build bodies and static colliders.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Physics::ResetLayerCollisionMatrix(); }
    void TearDown() override { engine::Physics::ResetLayerCollisionMatrix(); }

    // One fixed step per frame.
    void Steps(int n) { tw.StepFrames(n, 0.02); }

    engine::GameObject* Ground(float y = 0.0f) {
        auto* g = engine::GameObject::Create("Ground");
        // The slab is 1 thick, so centring it at y - 0.5 puts its top face at y: Ground(0) spans
        // -1 to 0.
        g->transform().SetPosition({0, y - 0.5f, 0});
        g->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        return g;
    }
    engine::Rigidbody* Box(const engine::Vector3& at, float mass = 1.0f, const char* name = "Box") {
        auto* g = engine::GameObject::Create(name);
        g->transform().SetPosition(at);
        g->AddComponent<engine::BoxCollider>();
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Get(); }

    testing_support::TestWorld tw;
};
