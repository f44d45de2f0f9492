// Cost of one physics step: the bike alone, and the bike among 200 dynamic boxes, through the
// engine's physics layer, beside the same scene stepped by Bullet directly in the same run.
// Counters: `ratio` = layer step / Bullet step, medians of the steps (the bike's own FixedUpdate
// is timed apart as `bike_fixed_us`), and `allocs_per_step` = heap allocations (C++ and Bullet's) per layer step,
// counted by AllocationCounter.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchTiming.h"
#include "BenchWorld.h"
#include "RawBulletWorld.h"
#include "bike/TorquixBikeControllerPro.h"
#include "content/BikeTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kDt = BenchWorld::kDt;

engine::Vector3 BoxPosition(int i) { return {-10.0f + 2.0f * static_cast<float>(i % 10), 0.5f, 5.0f + 2.0f * static_cast<float>(i / 10)}; }

// The layer's scene: ground, bike 0 at rest, `boxes` unit boxes of 10 kg beside it.
struct LayerScene : BenchWorld {
    TorquixBP_Pro::TorquixBikeControllerPro* bike = nullptr;
    engine::Rigidbody* bikeBody = nullptr;

    explicit LayerScene(int boxes) : BenchWorld({0, -0.5f, 0}, {1000, 1, 1000}) {
        for (int i = 0; i < boxes; ++i) {
            auto* b = engine::GameObject::Create("Box");
            b->transform().SetPosition(BoxPosition(i));
            b->AddComponent<engine::BoxCollider>();
            b->AddComponent<engine::Rigidbody>()->SetMass(10.0f);
        }
        bike = SpawnBike(0, {0, 0, 0})->GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>();
        bikeBody = bike->GetComponent<engine::Rigidbody>();
        for (int i = 0; i < 10; ++i) Frame();
    }
};

// The same scene in plain Bullet: a rotation-locked capsule body pushed by the same
// accelerations the bike adds at rest (gravity and the suspension's balance). Like the game's
// bike, whose physics step pushes it every step, it never sleeps.
struct BulletScene : RawBulletWorld {
    btBoxShape groundShape{btVector3(500, 0.5f, 500)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCapsuleShapeZ capsule{0.25f, 1.3f};
    btCompoundShape bikeShape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btCollisionObject> ground;
    btRigidBody* bike = nullptr;

    explicit BulletScene(int boxes) {
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(&groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(ground.get());
        for (int i = 0; i < boxes; ++i) {
            const auto p = BoxPosition(i);
            btVector3 inertia;
            boxShape.calculateLocalInertia(10.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo ci(10.0f, nullptr, &boxShape, inertia);
            ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(ci));
            world.addRigidBody(bodies.back().get());
        }
        bikeShape.addChildShape(btTransform::getIdentity(), &capsule);
        btVector3 inertia;
        bikeShape.calculateLocalInertia(160.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(160.0f, nullptr, &bikeShape, inertia);
        ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, BikeRestHeight(0), 0));
        bodies.push_back(std::make_unique<btRigidBody>(ci));
        bike = bodies.back().get();
        bike->setAngularFactor(0);
        bike->setFlags(BT_DISABLE_WORLD_GRAVITY);
        bike->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bike);
        bike->setGravity(btVector3(0, 0, 0));
        for (int i = 0; i < 10; ++i) Step();
    }
    ~BulletScene() { RemoveAll(); }
    void Step() {
        bike->applyCentralForce(btVector3(0, -9.81f, 0) * 160.0f);
        bike->applyCentralForce(btVector3(0, 9.81f, 0) * 160.0f);
        world.stepSimulation(kDt, 0, kDt);
    }
};

void Compare(benchmark::State& state, int boxes) {
    LayerScene layer(boxes);
    BulletScene raw(boxes);
    auto& physics = engine::PhysicsWorld::Get();
    // Settle into the steady state (the boxes fall asleep) before counting anything.
    for (int i = 0; i < 200; ++i) {
        layer.bike->FixedUpdate();
        physics.PhysicsStep(kDt);
        raw.Step();
    }
    double layerTotal = 0.0, rawTotal = 0.0, fixedTotal = 0.0;
    long long layerAllocs = 0, fixedAllocs = 0;
    std::vector<double> layerSteps, rawSteps;
    long long iteration = 0;
    layerSteps.reserve(1u << 22);
    rawSteps.reserve(1u << 22);
    for (auto _ : state) {
        long long before = bench::Allocations();
        fixedTotal += Seconds([&] { layer.bike->FixedUpdate(); });
        fixedAllocs += bench::Allocations() - before;
        // Which world steps first alternates, so neither always finds the other's data in cache.
        const bool rawFirst = (iteration++ & 1) != 0;
        double b = rawFirst ? Seconds([&] { raw.Step(); }) : 0.0;
        before = bench::Allocations();
        const double a = Seconds([&] { physics.PhysicsStep(kDt); });
        layerAllocs += bench::Allocations() - before;
        if (!rawFirst) b = Seconds([&] { raw.Step(); });
        layerTotal += a;
        rawTotal += b;
        if (layerSteps.size() < layerSteps.capacity()) {
            layerSteps.push_back(a);
            rawSteps.push_back(b);
        }
        state.SetIterationTime(a);
    }
    if (layer.bikeBody->IsSleeping() || !raw.bike->isActive()) state.SkipWithError("a bike fell asleep");
    const double n = static_cast<double>(state.iterations());
    state.counters["bullet_us"] = rawTotal * 1e6 / n;
    state.counters["bike_fixed_us"] = fixedTotal * 1e6 / n;
    // The ratio of the medians: a step the loaded machine preempted counts for one step, not
    // for the time it stood still; the ratio of the totals beside it.
    const double rawMedian = Median(rawSteps);
    state.counters["ratio"] = rawMedian > 0 ? Median(layerSteps) / rawMedian : 0.0;
    state.counters["ratio_of_totals"] = rawTotal > 0 ? layerTotal / rawTotal : 0.0;
    state.counters["allocs_per_step"] = static_cast<double>(layerAllocs) / n;
    state.counters["bike_fixed_allocs"] = static_cast<double>(fixedAllocs) / n;
}

void BM_PhysicsStep_BikeAlone(benchmark::State& state) { Compare(state, 0); }
void BM_PhysicsStep_BikeAmong200Boxes(benchmark::State& state) { Compare(state, 200); }

}  // namespace

BENCHMARK(BM_PhysicsStep_BikeAlone)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_BikeAmong200Boxes)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
