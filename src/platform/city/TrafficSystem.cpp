/*
 * Keeps a fixed pool of cars circulating around the player by switching them off and on rather
 * than creating and destroying them. FixedUpdate builds the pool on its first run, then drives and
 * simulates the cars the traffic owns, takes back those that are lost, stuck or too far off, and
 * lets TrySpawn place waiting ones. Three flags decide how a car is treated: spawned_ (out in the
 * world), driving_ (steered from here) and removed_ (retired). When the spawned set changes,
 * RefreshActive must rebuild active_ and cars_, which the drivers and the spacing test read.
 */
#include "platform/city/TrafficSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/city/AIDriver.h"
#include "platform/city/CarController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace engine {

void TrafficSystem::SetRoadGraph(const RoadGraph* graph) {
    graph_ = graph;
    gates_.Reset(graph ? graph->junctionCount() : 0);
    AimPolice();
    for (auto& r : pool_)
        if (r && r->spawned_ && r->driving_) Recycle(*r);
    // Makes the next spawning step fill the roads as at the start: one try for every waiting car,
    // from 25 units out and with no view test.
    filled_ = false;
}

void TrafficSystem::SetPlayerTransform(Transform* player) {
    player_ = player ? player->gameObject() : nullptr;
    // A vehicle already set is kept; otherwise one is looked up from the player's object upwards.
    if (player && !playerVehicle_) playerVehicle_ = player->gameObject()->GetComponentInParent<Rigidbody>();
    AimPolice();
}

// A police car's AI driver waits switched off, set to chase the player, for the game to turn
// the car into a chaser.
void TrafficSystem::AimPolice() {
    // Repeated whenever the graph, the player or the pool is set up, because they can arrive in
    // any order.
    for (auto& r : pool_)
        if (TrafficVehicle* v = r.Get(); v && v->police_)
            if (auto* ai = v->GetComponent<AIDriver>()) {
                ai->SetRoadGraph(graph_);
                ai->Chase(player_.Get());
            }
}

Transform* TrafficSystem::playerTransform() const {
    GameObject* g = player_.Get();
    return g ? &g->transform() : nullptr;
}

void TrafficSystem::Awake() { rng_.SetSeed(seed); }

// On the first physics step, so a builder may size the pool after adding the component.
void TrafficSystem::BuildPool() {
    if (built_) return;
    built_ = true;
    // Seeded again so that a seed changed after Awake still takes effect.
    rng_.SetSeed(seed);
    palette_ = CarPalette::Make();
    const int total = std::max(0, civilianCount) + std::max(0, policeCount);
    pool_.reserve(static_cast<size_t>(total));
    poolView_.reserve(static_cast<size_t>(total));
    active_.reserve(static_cast<size_t>(total));
    cars_.reserve(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        // With 20 civilians and 5 police, indices 20 to 24 are police. The index also picks the
        // paint, wrapped to the palette's size.
        const bool police = i >= civilianCount;
        GameObject* car = BuildTrafficCar(police, i, palette_);
        car->SetName((police ? "PoliceCar_" : "TrafficCar_") + std::to_string(i));
        auto* v = car->AddComponent<TrafficVehicle>();
        v->police_ = police;
        if (police) car->AddComponent<AIDriver>()->SetEnabled(false);
        v->controller_ = car->GetComponent<CarController>();
        // FixedUpdate calls Simulate on these cars itself, right after Drive. The flag has to
        // follow driving_: StopVehicleDriving clears it and ReturnVehicle sets it again.
        v->controller_->externallyStepped = true;
        car->SetActive(false);
        pool_.emplace_back(v);
        poolView_.push_back(v);
    }
    AimPolice();
}

// Matches only a car's root object; a child such as its "Body" collider gives null, and the public
// calls then do nothing.
TrafficVehicle* TrafficSystem::Find(GameObject* vehicle) const {
    if (!vehicle) return nullptr;
    for (const auto& r : pool_)
        if (TrafficVehicle* v = r.Get(); v && v->gameObject() == vehicle) return v;
    return nullptr;
}

// Rebuilds both lists in pool order, so entry i of each is the same car. Cars the game drives stay
// in, so the traffic still sees them and no car spawns on top of them.
void TrafficSystem::RefreshActive() {
    active_.clear();
    cars_.clear();
    for (const auto& r : pool_) {
        TrafficVehicle* v = r.Get();
        if (!v || v->removed_ || !v->spawned_ || !v->gameObject()->activeInHierarchy()) continue;
        active_.push_back(v);
        cars_.push_back(v->controller_);
    }
}

void TrafficSystem::Deactivate(TrafficVehicle& v) {
    v.driver_.Release(&gates_);
    if (!v.spawned_) return;
    GameObject* g = v.gameObject();
    // Listeners run while the car is still switched on and still listed in vehicles().
    onVehicleDisabled.Invoke(g);
    v.spawned_ = false;
    g->SetActive(false);
    RefreshActive();
}

void TrafficSystem::Recycle(TrafficVehicle& v) { Deactivate(v); }

void TrafficSystem::StopVehicleDriving(GameObject* vehicle) {
    TrafficVehicle* v = Find(vehicle);
    if (!v || !v->driving_) return;
    v->driving_ = false;
    // Gives up its junction claims, since Drive no longer runs for this car and would not release
    // them.
    v->driver_.Release(&gates_);
    v->controller_->externallyStepped = false;
}

void TrafficSystem::RemoveVehicle(GameObject* vehicle) {
    TrafficVehicle* v = Find(vehicle);
    if (!v || v->removed_) return;
    v->removed_ = true;
    v->driving_ = false;
    Deactivate(*v);
    // Only the public view shrinks. The entry stays in pool_, so poolSize() is unchanged and Find
    // still returns the car, with removed_ barring further use.
    std::erase(poolView_, v);
    // Needed for a car that was not spawned, where Deactivate returns before refreshing.
    RefreshActive();
}

void TrafficSystem::ReturnVehicle(GameObject* vehicle) {
    TrafficVehicle* v = Find(vehicle);
    if (!v || v->removed_ || v->driving_) return;
    v->driving_ = true;
    v->controller_->externallyStepped = true;
    Deactivate(*v);
}

void TrafficSystem::SetManagerEnabled(bool on) {
    if (managerOn_ == on) return;
    managerOn_ = on;
    // Cars the game drives stay out. filled_ is left alone, so after switching on again cars
    // return at spawnsPerStep a step, outside the view.
    if (!on)
        for (auto& r : pool_)
            if (TrafficVehicle* v = r.Get(); v && v->spawned_ && v->driving_) Recycle(*v);
}

void TrafficSystem::OnDisable() {
    for (auto& r : pool_)
        if (TrafficVehicle* v = r.Get(); v && v->spawned_ && v->driving_) Recycle(*v);
}

void TrafficSystem::OnDestroy() {
    active_.clear();
    cars_.clear();
}

int TrafficSystem::drivingCount() const {
    int n = 0;
    for (auto* v : active_) n += v->driving_ ? 1 : 0;
    return n;
}

int TrafficSystem::activePoliceCount() const {
    int n = 0;
    for (auto* v : active_) n += v->police_ ? 1 : 0;
    return n;
}

DriveScene TrafficSystem::scene() const {
    DriveScene s;
    s.graph = graph_;
    // The drivers claim and release gates through the scene, although building it changes nothing
    // here.
    s.gates = const_cast<JunctionGates*>(&gates_);
    s.cars = &cars_;
    s.bike = playerVehicle_.Get();
    s.now = time_;
    return s;
}

namespace {
Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
}  // namespace

// Makes up to six tries at a lane point that passes the distance, view and spacing tests, and
// returns false with the car untouched if none does. The caller must have checked that the graph
// and the player exist.
bool TrafficSystem::TrySpawn(TrafficVehicle& v, bool initial) {
    const Transform* pt = playerTransform();
    const Vector3 p = pt->position();
    const Vector3 heading = Vec3::Normalized(Flat(pt->forward()));
    const float minR = initial ? 25.0f : spawnRadiusMin;
    const float cosView = std::cos(viewAngle * Mathf::Deg2Rad);
    auto acceptable = [&](const Vector3& q) {
        const Vector3 rel = Flat(q - p);
        const float d = Vec3::Magnitude(rel);
        if (d < minR || d > spawnRadiusMax) return false;
        // With the defaults, a point within 60 degrees of the heading (cosine above 0.5) is
        // refused below 108 units, leaving 108 to 120 for cars appearing ahead.
        if (!initial && heading != Vector3(0.0f) && glm::dot(rel / d, heading) > cosView && d < spawnRadiusMax * 0.9f)
            return false;  // in view
        for (CarController* c : cars_)
            if (glm::distance(c->transform().position(), q) < carSpacing) return false;
        return true;
    };
    for (int attempt = 0; attempt < 6; ++attempt) {
        Vector3 q;
        // Police use the first three tries on the given points and the last three on the random
        // ring.
        if (v.police_ && !policeSpawns_.empty() && attempt < 3) {
            q = policeSpawns_[static_cast<size_t>(rng_.Range(0, static_cast<int>(policeSpawns_.size())))];
        } else {
            const float angle = rng_.Range(0.0f, 2.0f * Mathf::PI);
            const float r = rng_.Range(minR, spawnRadiusMax);
            q = p + Vector3(std::sin(angle), 0.0f, std::cos(angle)) * r;
        }
        LanePoint lp = graph_->Nearest(q, 30.0f);
        if (!lp.valid()) continue;
        const RoadLane& lane = graph_->lane(lp.lane);
        if (lane.length() < 6.0f) continue;
        // Keeps the car 2 units from either end. The 6 unit minimum above keeps the limits in
        // order: a lane of exactly 6 allows 2 to 4.
        lp.distance = std::clamp(lp.distance, 2.0f, lane.length() - 2.0f);
        lp.position = graph_->PointAt(lp.lane, lp.distance);
        lp.direction = graph_->DirectionAt(lp.lane, lp.distance);
        // Tested after snapping, because the lane point can lie up to 30 units from q and so
        // outside the ring.
        if (!acceptable(lp.position)) continue;

        GameObject* g = v.gameObject();
        v.flipped_ = v.offRoad_ = v.stuck_ = 0.0f;
        g->SetActive(true);
        v.controller_->Teleport(lp.position + Vector3(0.0f, kCarRestHeight, 0.0f), Quat::LookRotation(lp.direction));
        v.controller_->rigidbody()->SetVelocity(lp.direction * (lane.speedLimit * 0.6f));
        v.controller_->canControl = true;
        v.controller_->StartEngine();
        v.driver_.Place(*graph_, lp, rng_.NextUInt());
        v.spawned_ = true;
        // Before the event, so listeners find the car in vehicles(), and so the next spawn in this
        // step keeps its spacing from it.
        RefreshActive();
        onVehicleEnabled.Invoke(g);
        return true;
    }
    return false;
}

void TrafficSystem::FixedUpdate() {
    BuildPool();
    const float dt = Time::fixedDeltaTime();
    time_ += dt;
    if (!graph_ || graph_->empty() || !managerOn_) return;
    Transform* pt = playerTransform();
    if (!pt) return;
    const Vector3 p = pt->position();
    const Vector3 heading = Vec3::Normalized(Flat(pt->forward()));
    const DriveScene sc = scene();

    // Walks pool_ rather than active_, which Recycle rebuilds during the loop.
    for (size_t i = 0; i < pool_.size(); ++i) {
        TrafficVehicle* v = pool_[i].Get();
        if (!v || !v->spawned_ || !v->driving_ || v->removed_) continue;
        CarController& car = *v->controller_;
        v->driver_.Drive(car, sc, dt);
        car.Simulate(dt);

        const Transform& t = car.transform();
        const Vector3 pos = t.position();
        // An up.y below 0.35 is a tilt of more than about 70 degrees. Each timer restarts as soon
        // as its condition clears.
        v->flipped_ = t.up().y < 0.35f ? v->flipped_ + dt : 0.0f;
        const float width = graph_->lane(v->driver_.lane()).width;
        // A 3.5 wide lane gives 5.25, so the floor of 6 applies; a 5 wide lane allows 7.5.
        v->offRoad_ = v->driver_.offLane() > std::max(6.0f, width * 1.5f) ? v->offRoad_ + dt : 0.0f;
        const bool blocked = v->driver_.leaderGap() < 20.0f || v->driver_.waitingAtJunction();
        // Counts any standstill; being blocked only raises the limit from 15 to 40 seconds.
        v->stuck_ = std::abs(car.forwardSpeed()) < 0.3f ? v->stuck_ + dt : 0.0f;
        const Vector3 rel = Flat(pos - p);
        const float d = Vec3::Magnitude(rel);
        const bool behind = glm::dot(rel, heading) < 0.0f;
        // Standing still with nothing ahead, or in a jam that does not clear, away from the player.
        const bool stuck = d > 40.0f && v->stuck_ > (blocked ? 40.0f : 15.0f);
        if (v->flipped_ > 2.0f || v->offRoad_ > 3.0f || stuck || d > recycleRadius || (behind && d > behindRadius))
            Recycle(*v);
    }

    // Counts cars tried, not cars placed, so a failed try uses up its share and that car waits for
    // a later step.
    int attempts = filled_ ? spawnsPerStep : static_cast<int>(pool_.size());
    for (size_t i = 0; i < pool_.size() && attempts > 0; ++i) {
        TrafficVehicle* v = pool_[i].Get();
        if (!v || v->spawned_ || v->removed_ || !v->driving_) continue;
        --attempts;
        TrySpawn(*v, !filled_);
    }
    // Set even if some tries failed; those cars then follow under the normal ring and view rules.
    filled_ = true;
}

}  // namespace engine
