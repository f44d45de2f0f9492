// Cost of the city.
//   BM_CityFrame: one headless frame of a 9 x 9 street grid among 320 static buildings and
//     props with the bike, 20 traffic cars and 5 police cars: `median_us`, `allocs_per_frame`
//     (heap allocations, C++ and Bullet's, per frame) and `alloc_frames` (share of frames that
//     allocated at all).
//   BM_FreeRideFrame: one headless frame of the real "BigCity" in free ride (`median_us`).
//   BM_FreeRideAllocations: heap allocations per frame over 60 s of a scripted free ride of
//     the real "BigCity", the bike riding through the streets (`allocs_per_frame`).
//   BM_CityPhysicsStep: the physics share of the grid city (the traffic's driving and wheels,
//     the bike's step and the simulation step). Beside it, the same Bullet world with the 25 cars
//     on Bullet's stock raycast vehicle (its own ray caster and friction model) driven straight
//     at a steady speed: `stock_vehicles_us` and `ratio_to_stock_vehicles`. That reference runs
//     a different, simpler algorithm (no lane following, car following or tyre model), so the
//     ratio says what our traffic costs against the simplest Bullet cars, not the layer's overhead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchTiming.h"
#include "BenchWorld.h"
#include "RawBulletWorld.h"
#include "BenchFolder.h"
#include "bike/BikeInputScript.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/input/Input.h"
#include "platform/storage/Storage.h"
#include "content/BikeTemplates.h"
#include "platform/city/CarController.h"
#include "platform/city/RoadGrid.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kDt = BenchWorld::kDt;
constexpr int kGrid = 9;
constexpr float kSpacing = 60.0f;

// Buildings: four per block, set back from the streets; props: a post at every crossing.
struct StaticBox {
    engine::Vector3 centre, size;
};
std::vector<StaticBox> CityBoxes() {
    std::vector<StaticBox> out;
    for (int bz = 0; bz + 1 < kGrid; ++bz)
        for (int bx = 0; bx + 1 < kGrid; ++bx) {
            const float x0 = static_cast<float>(bx) * kSpacing, z0 = static_cast<float>(bz) * kSpacing;
            for (int k = 0; k < 4; ++k) {
                const float h = 8.0f + static_cast<float>((bx * 7 + bz * 3 + k * 5) % 9) * 3.0f;
                const float cx = x0 + 18.0f + static_cast<float>(k % 2) * 24.0f;
                const float cz = z0 + 18.0f + static_cast<float>(k / 2) * 24.0f;
                out.push_back({{cx, h * 0.5f, cz}, {18.0f, h, 18.0f}});
            }
        }
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x)
            out.push_back({{static_cast<float>(x) * kSpacing + 8.0f, 2.0f, static_cast<float>(z) * kSpacing + 8.0f},
                           {0.4f, 4.0f, 0.4f}});
    return out;
}

constexpr float kMid = kSpacing * (kGrid - 1) * 0.5f;  // the middle of the city

struct LayerCity : BenchWorld {
    engine::RoadGraph graph = engine::MakeRoadGrid(kGrid, kGrid, kSpacing);
    engine::TrafficSystem* traffic = nullptr;
    TorquixBP_Pro::TorquixBikeControllerPro* bike = nullptr;

    LayerCity() : BenchWorld({kMid, -0.5f, kMid}, {1200, 1, 1200}) {
        for (const auto& b : CityBoxes()) {
            auto* g = engine::GameObject::Create("Building");
            g->transform().SetPosition(b.centre);
            g->AddComponent<engine::BoxCollider>()->SetSize(b.size);
        }
        // The bike waits at the side of a street in the middle of the city.
        bike = SpawnBike(0, {kMid + 4.5f, 0, kMid + 30.0f})->GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>();
        auto* t = engine::GameObject::Create("Traffic");
        traffic = t->AddComponent<engine::TrafficSystem>();
        traffic->SetRoadGraph(&graph);
        traffic->SetPlayerTransform(&bike->transform());
        traffic->onVehicleEnabled.Subscribe([this](engine::GameObject*) { ++changes; });
        traffic->onVehicleDisabled.Subscribe([this](engine::GameObject*) { ++changes; });
        for (int i = 0; i < 400; ++i) Frame();  // every car out and driving
    }
    long long changes = 0;  // cars spawned or recycled so far
    // Heap allocations of each part of the physics share, summed over the steps.
    long long trafficAllocs = 0, bikeAllocs = 0, simulationAllocs = 0;
    void PhysicsStep() {
        long long before = bench::Allocations();
        traffic->FixedUpdate();
        trafficAllocs += bench::Allocations() - before;
        before = bench::Allocations();
        bike->FixedUpdate();
        bikeAllocs += bench::Allocations() - before;
        before = bench::Allocations();
        engine::PhysicsWorld::Get().PhysicsStep(kDt);
        simulationAllocs += bench::Allocations() - before;
    }
};

// The reference world: the same static boxes and 25 car bodies on Bullet's stock raycast
// vehicle (Bullet's ray caster and friction), driven straight at a steady speed, and the bike's body.
struct RawCity : RawBulletWorld {
    btBoxShape groundShape{btVector3(600, 0.5f, 600)};
    std::vector<std::unique_ptr<btBoxShape>> boxShapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    btBoxShape carBody{btVector3(0.9f, 0.35f, 2.2f)}, carCabin{btVector3(0.8f, 0.275f, 1.1f)};
    btCompoundShape carShape;
    btCapsuleShapeZ bikeCapsule{0.25f, 1.3f};
    btCompoundShape bikeShape;
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btRigidBody* bike = nullptr;

    explicit RawCity(const std::vector<btTransform>& cars) {
        auto addStatic = [&](btCollisionShape* shape, const btVector3& at) {
            statics.push_back(std::make_unique<btCollisionObject>());
            statics.back()->setCollisionShape(shape);
            statics.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            world.addCollisionObject(statics.back().get());
        };
        addStatic(&groundShape, btVector3(kMid, -0.5f, kMid));
        for (const auto& b : CityBoxes()) {
            boxShapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            addStatic(boxShapes.back().get(), btVector3(b.centre.x, b.centre.y, b.centre.z));
        }
        carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &carBody);
        carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.92f, -0.25f)), &carCabin);
        btVector3 inertia;
        carShape.calculateLocalInertia(1200.0f, inertia);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 35.0f;
        tuning.m_suspensionCompression = 4.0f;
        tuning.m_suspensionDamping = 5.0f;
        tuning.m_maxSuspensionTravelCm = 27.0f;
        for (const btTransform& pose : cars) {
            btRigidBody::btRigidBodyConstructionInfo ci(1200.0f, nullptr, &carShape, inertia);
            ci.m_startWorldTransform = pose;
            bodies.push_back(std::make_unique<btRigidBody>(ci));
            btRigidBody* body = bodies.back().get();
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body);
            auto v = std::make_unique<btRaycastVehicle>(tuning, body, &raycaster);
            v->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                const btVector3 at((w % 2 ? 0.8f : -0.8f), 0.18f, (w < 2 ? 1.4f : -1.4f));
                v->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.38f, tuning, w < 2);
            }
            world.addAction(v.get());
            vehicles.push_back(std::move(v));
        }
        bikeShape.addChildShape(btTransform::getIdentity(), &bikeCapsule);
        bikeShape.calculateLocalInertia(160.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(160.0f, nullptr, &bikeShape, inertia);
        ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(kMid + 4.5f, 0.6f, kMid + 30.0f));
        bodies.push_back(std::make_unique<btRigidBody>(ci));
        bike = bodies.back().get();
        bike->setAngularFactor(0);
        world.addRigidBody(bike);
        for (int i = 0; i < 50; ++i) Step();
    }
    ~RawCity() { RemoveAll(); }
    void Step() {
        for (auto& v : vehicles) {
            const float speed = v->getCurrentSpeedKmHour() / 3.6f;
            const float force = std::clamp((10.0f - speed) * 2000.0f, -3000.0f, 4700.0f);
            v->applyEngineForce(force * 0.5f, 0);
            v->applyEngineForce(force * 0.5f, 1);
        }
        world.stepSimulation(kDt, 0, kDt);
    }
};

std::vector<btTransform> CarPoses(LayerCity& city) {
    std::vector<btTransform> out;
    for (auto* v : city.traffic->vehicles()) {
        const auto& t = v->transform();
        const auto p = t.position();
        const auto q = t.rotation();
        out.emplace_back(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }
    return out;
}

void BM_CityFrame(benchmark::State& state) {
    LayerCity city;
    std::vector<double> times;
    times.reserve(200000);
    long long allocs = 0, allocFrames = 0, frames = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        const double t = Seconds([&] { city.Frame(); });
        const long long made = bench::Allocations() - before;
        allocs += made;
        allocFrames += made > 0 ? 1 : 0;
        ++frames;
        if (times.size() < times.capacity()) times.push_back(t);
        state.SetIterationTime(t);
    }
    state.counters["median_us"] = Median(times) * 1e6;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["alloc_frames"] = frames ? static_cast<double>(allocFrames) / static_cast<double>(frames) : 0.0;
    state.counters["driving"] = city.traffic->drivingCount();
    state.counters["police"] = city.traffic->activePoliceCount();
}

void BM_CityPhysicsStep(benchmark::State& state) {
    LayerCity city;
    RawCity raw(CarPoses(city));
    double layerTotal = 0.0, rawTotal = 0.0;
    for (auto _ : state) {
        const double a = Seconds([&] { city.PhysicsStep(); });
        const double b = Seconds([&] { raw.Step(); });
        layerTotal += a;
        rawTotal += b;
        state.SetIterationTime(a);
    }
    state.counters["stock_vehicles_us"] = benchmark::Counter(rawTotal * 1e6 / static_cast<double>(state.iterations()));
    state.counters["ratio_to_stock_vehicles"] = rawTotal > 0 ? layerTotal / rawTotal : 0.0;
    state.counters["cars"] = static_cast<double>(raw.vehicles.size());
    const double n = static_cast<double>(state.iterations());
    state.counters["traffic_allocs"] = static_cast<double>(city.trafficAllocs) / n;
    state.counters["bike_allocs"] = static_cast<double>(city.bikeAllocs) / n;
    state.counters["simulation_allocs"] = static_cast<double>(city.simulationAllocs) / n;
}

// The real "BigCity" in free ride, headless: the city controller with the bike at its garage
// door, the HUD with its speedometer, distance record, nitro bar, hit points, wanted meter and
// popups, the traffic and the police, the pickups, letters, doors, zones and the breakable props.
struct FreeRide {
    BenchFolder folder;
    engine::ManualClock clock;
    std::unique_ptr<engine::World> world;
    std::filesystem::path previousRoot = engine::Resources::Root();

    explicit FreeRide(const std::string& script) {
        engine::Debug::SetConsoleEnabled(false);
        RegisterAllContent();
        engine::WorldOptions o;
        o.clock = &clock;
        world = std::make_unique<engine::World>(o);
        engine::Resources::SetRoot(MOTOMETRO_BENCH_DATA_DIR);
        engine::Storage::Open(folder.path);
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetWantedStars(2);
        UserDataManager::Instance();
        GameDataManager::Instance();
        world->AdoptSystem(std::make_unique<TorquixBP_Pro::BikeInputScript>(TorquixBP_Pro::BikeInputScript::Parse(script)));
        world->LoadSceneNow("BigCity");
    }
    ~FreeRide() {
        engine::Input::Reset();
        world.reset();
        engine::Storage::Close();
        engine::Resources::SetRoot(previousRoot);
    }
    void Frame() {
        clock.Advance(1.0 / 60.0);
        world->Frame();
    }
    bool Placed() const { return GameManager::Instance() && GameManager::Instance()->player; }
};

// `median_us` is one whole frame, the bike on full throttle and two police cars chasing
// (measured from 12 s after the start).
void BM_FreeRideFrame(benchmark::State& state) {
    FreeRide ride("");
    auto frame = [&] {
        engine::Input::SetKey(engine::KeyCode::UpArrow, true);
        ride.Frame();
    };
    for (int i = 0; i < 12 * 60; ++i) frame();
    if (!ride.Placed()) {
        state.SkipWithError("the city controller placed no bike");
        return;
    }
    std::vector<double> times;
    times.reserve(200000);
    for (auto _ : state) {
        const double t = Seconds(frame);
        if (times.size() < times.capacity()) times.push_back(t);
        state.SetIterationTime(t);
    }
    state.counters["median_us"] = Median(times) * 1e6;
    state.counters["police_chasing"] = GameManager::Instance()->numberPoliceOn;
}

// Heap allocations (C++ and Bullet's) per frame over 60 s of a scripted free ride of the real
// city, counted from the frame after the bike is placed (`start_allocs` is the scene's start up
// to then): away from the garage door at full throttle, and every 11 s backing off whatever the
// bike ran into, turning left and right by turns, as a player would, with the traffic spawning
// and recycling around the bike. One iteration is the ride.
void BM_FreeRideAllocations(benchmark::State& state) {
    std::string script;
    for (int leg = 0; leg < 5; ++leg) {
        const double t = 0.5 + leg * 12.5;
        const char* turn = leg % 2 == 0 ? "left" : "right";
        script += std::to_string(t) + " press accelerate\n";
        script += std::to_string(t + 11.0) + " release accelerate\n";
        script += std::to_string(t + 11.0) + " press reverse\n" + std::to_string(t + 11.0) + " press " + turn + "\n";
        script += std::to_string(t + 12.5) + " release reverse\n" + std::to_string(t + 12.5) + " release " + turn + "\n";
    }
    double perFrame = 0.0, moved = 0.0, startAllocs = 0.0;
    for (auto _ : state) {
        FreeRide ride(script);
        // The scene's first frame starts everything in it; the ride is counted from the frame
        // after the bike was placed.
        long long before = bench::Allocations();
        int waited = 0;
        while (!ride.Placed() && waited < 600) {
            ride.Frame();
            ++waited;
        }
        if (!ride.Placed()) {
            state.SkipWithError("the city controller placed no bike");
            break;
        }
        ride.Frame();
        startAllocs = static_cast<double>(bench::Allocations() - before);
        engine::Vector3 last = GameManager::Instance()->player->transform().position();
        double distance = 0.0;
        constexpr int kFrames = 60 * 60;
        before = bench::Allocations();
        for (int i = 0; i < kFrames; ++i) {
            ride.Frame();
            if (auto* bike = GameManager::Instance() ? GameManager::Instance()->player.Get() : nullptr) {
                const engine::Vector3 p = bike->transform().position();
                distance += glm::distance(p, last);
                last = p;
            }
        }
        perFrame = static_cast<double>(bench::Allocations() - before) / kFrames;
        moved = distance;
    }
    state.counters["start_allocs"] = startAllocs;
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["metres_ridden"] = moved;
}

}  // namespace

BENCHMARK(BM_CityFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeRideFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeRideAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityPhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
