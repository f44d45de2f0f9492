// Cost of one physics step: the bike alone, and the bike among 200 dynamic boxes, through the
// engine's physics layer, beside the same scene stepped by Bullet directly in the same run.
// Counters: `ratio` = layer step / Bullet step, medians of the steps (the bike's own FixedUpdate
// is timed apart as `bike_fixed_us`), and `allocs_per_step` = heap allocations (C++ and Bullet's) per layer step,
// counted by the allocator below.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bike/TorquixBikeControllerPro.h"
#include "content/BikeTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Clock.h"

// ---- counting allocator ----------------------------------------------------------------

namespace {
long long g_allocations = 0;  // the benchmark steps on one thread

void* Counted(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* CountedAligned(std::size_t n, std::size_t align) {
    ++g_allocations;
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* BulletAlloc(size_t n) {
    ++g_allocations;
    return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void* operator new(std::size_t n, std::align_val_t a) { return CountedAligned(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return CountedAligned(n, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr float kDt = 0.02f;

engine::Vector3 BoxPosition(int i) { return {-10.0f + 2.0f * static_cast<float>(i % 10), 0.5f, 5.0f + 2.0f * static_cast<float>(i / 10)}; }

template <class F>
double Seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The layer's scene: ground, bike 0 at rest, `boxes` unit boxes of 10 kg beside it.
struct LayerScene {
    engine::ManualClock clock;
    std::unique_ptr<engine::World> world;
    TorquixBP_Pro::TorquixBikeControllerPro* bike = nullptr;
    engine::Rigidbody* bikeBody = nullptr;

    explicit LayerScene(int boxes) {
        engine::Debug::SetConsoleEnabled(false);
        engine::WorldOptions o;
        o.clock = &clock;
        world = std::make_unique<engine::World>(o);
        RegisterBikeTemplates();
        auto* ground = engine::GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({1000, 1, 1000});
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
    void Frame() {
        clock.Advance(kDt);
        world->Frame();
    }
};

// The same scene in plain Bullet: a rotation-locked capsule body pushed by the same
// accelerations the bike adds at rest (gravity and the suspension's balance). Like the game's
// bike, whose physics step pushes it every step, it never sleeps.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(500, 0.5f, 500)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCapsuleShapeZ capsule{0.25f, 1.3f};
    btCompoundShape bikeShape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btCollisionObject> ground;
    btRigidBody* bike = nullptr;

    explicit BulletScene(int boxes) {
        world.setGravity(btVector3(0, -9.81f, 0));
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
    void Step() {
        bike->applyCentralForce(btVector3(0, -9.81f, 0) * 160.0f);
        bike->applyCentralForce(btVector3(0, 9.81f, 0) * 160.0f);
        world.stepSimulation(kDt, 0, kDt);
    }
};

double Median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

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
        long long before = g_allocations;
        fixedTotal += Seconds([&] { layer.bike->FixedUpdate(); });
        fixedAllocs += g_allocations - before;
        // Which world steps first alternates, so neither always finds the other's data in cache.
        const bool rawFirst = (iteration++ & 1) != 0;
        double b = rawFirst ? Seconds([&] { raw.Step(); }) : 0.0;
        before = g_allocations;
        const double a = Seconds([&] { physics.PhysicsStep(kDt); });
        layerAllocs += g_allocations - before;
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

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
