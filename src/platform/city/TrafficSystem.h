#pragma once
// The city traffic: a fixed pool of cars (civilian and police) that drive the road graph
// around the player. Cars are spawned on lanes in a ring outside the view around the player
// transform and recycled once they fall behind or too far away, so the cost stays flat
// however big the city is. A car that flips or leaves the road graph is recycled too.
//
// Recycling switches a car's object off and on again elsewhere, so its components see
// OnDisable / OnEnable (as a police car's chase logic expects). A vehicle the game takes over
// (StopVehicleDriving, a chasing police car) is left alone and never recycled until it is
// removed for good (RemoveVehicle). Each police car carries an AIDriver, switched off and set to
// chase the player: the game switches it (and the car's controller) on and stops the traffic
// driving the car to start a chase.
#include <memory>
#include <vector>

#include "platform/city/LaneDriver.h"
#include "platform/city/RoadGraph.h"
#include "platform/city/TrafficCars.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

class CarController;
class GameObject;
class Rigidbody;
class Transform;
class TrafficSystem;

// On every pooled car: its police flag and whether the traffic drives it.
class TrafficVehicle : public Component {
public:
    bool isPolice() const { return police_; }
    bool driving() const { return driving_; }   // the traffic drives it (else the game does)
    bool removed() const { return removed_; }
    CarController* controller() const { return controller_; }
    const LaneDriver& driver() const { return driver_; }

private:
    friend class TrafficSystem;
    bool police_ = false;
    bool driving_ = true;
    bool removed_ = false;
    bool spawned_ = false;
    CarController* controller_ = nullptr;
    LaneDriver driver_;
    float flipped_ = 0.0f;   // seconds upside down or on its side
    float offRoad_ = 0.0f;   // seconds away from its lane
    float stuck_ = 0.0f;     // seconds not moving with nothing ahead
};

class TrafficSystem : public Component {
public:
    int civilianCount = 20;
    int policeCount = 5;
    float spawnRadiusMin = 70.0f;   // the ring cars appear in, outside the view
    float spawnRadiusMax = 120.0f;
    float recycleRadius = 150.0f;   // beyond this a car is taken back
    float behindRadius = 80.0f;     // ... or beyond this when behind the player
    float viewAngle = 60.0f;        // half-angle of the view ahead of the player, degrees
    float carSpacing = 12.0f;       // no spawn nearer another car than this
    int spawnsPerStep = 2;
    uint32_t seed = 12;

    // The road graph the cars drive; kept by the caller.
    void SetRoadGraph(const RoadGraph* graph);
    const RoadGraph* roadGraph() const { return graph_; }
    // Police prefer to appear at the nearest lane point to one of these.
    void SetPoliceSpawnPoints(std::vector<Vector3> points) { policeSpawns_ = std::move(points); }

    // The player the traffic lives around, and the vehicle it keeps a distance to.
    void SetPlayerTransform(Transform* player);
    Transform* playerTransform() const;
    void SetPlayerVehicle(Rigidbody* vehicle) { playerVehicle_ = vehicle; }
    Rigidbody* playerVehicle() const { return playerVehicle_.Get(); }

    // Cars out in the world, in pool order, each with its police flag.
    const std::vector<TrafficVehicle*>& vehicles() const { return active_; }
    // The traffic stops driving it: the game's code drives it now; it is never recycled.
    void StopVehicleDriving(GameObject* vehicle);
    // The car leaves the pool for good: switched off, never spawned again.
    void RemoveVehicle(GameObject* vehicle);
    // A car the game drove goes back to the traffic: switched off until the pool spawns it again.
    void ReturnVehicle(GameObject* vehicle);
    // Off: every car the traffic drives is taken back and none spawns; on: they come back.
    void SetManagerEnabled(bool on);
    bool managerEnabled() const { return managerOn_; }

    // Raised when a car is spawned (after its object is switched on) and recycled (before off).
    Event<GameObject*> onVehicleEnabled;
    Event<GameObject*> onVehicleDisabled;

    int drivingCount() const;       // cars the traffic drives
    int activePoliceCount() const;  // police cars out in the world
    int poolSize() const { return static_cast<int>(pool_.size()); }
    const std::vector<TrafficVehicle*>& pool() const { return poolView_; }
    DriveScene scene() const;
    const JunctionGates& gates() const { return gates_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void BuildPool();
    void AimPolice();
    bool TrySpawn(TrafficVehicle& v, bool initial);
    void Recycle(TrafficVehicle& v);
    void Deactivate(TrafficVehicle& v);
    void RefreshActive();
    TrafficVehicle* Find(GameObject* vehicle) const;

    const RoadGraph* graph_ = nullptr;
    Ref<GameObject> player_;
    Ref<Rigidbody> playerVehicle_;
    std::vector<Vector3> policeSpawns_;
    CarPalette palette_;
    std::vector<Ref<TrafficVehicle>> pool_;
    std::vector<TrafficVehicle*> poolView_;
    std::vector<TrafficVehicle*> active_;
    std::vector<CarController*> cars_;  // every active car's controller, for gaps
    JunctionGates gates_;
    Random rng_;
    bool built_ = false;
    bool managerOn_ = true;
    bool filled_ = false;
    double time_ = 0.0;
};

}  // namespace engine
