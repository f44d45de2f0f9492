#pragma once
// The start of every bike benchmark's scene: a world on a manual clock with the console quiet,
// the bike templates registered and a ground box, stepped one fixed frame at a time.
#include <memory>

#include "content/BikeTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Colliders.h"
#include "platform/time/Clock.h"

struct BenchWorld {
    static constexpr float kDt = 0.02f;

    engine::ManualClock clock;
    std::unique_ptr<engine::World> world;

    BenchWorld(engine::Vector3 groundCentre, engine::Vector3 groundSize) {
        engine::Debug::SetConsoleEnabled(false);
        engine::WorldOptions o;
        o.clock = &clock;
        world = std::make_unique<engine::World>(o);
        RegisterBikeTemplates();
        auto* ground = engine::GameObject::Create("Ground");
        ground->transform().SetPosition(groundCentre);
        ground->AddComponent<engine::BoxCollider>()->SetSize(groundSize);
    }
    void Frame() {
        clock.Advance(kDt);
        world->Frame();
    }
};
