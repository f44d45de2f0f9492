#pragma once
// How an AI car drives along the road graph: it tracks its place on its lane, steers at a
// point a speed-dependent distance ahead (pure pursuit), and sets its speed with the
// intelligent driver model against the nearest leader: a car or the bike in its path, or a
// junction it may not enter yet (a virtual stopped car at the stop line).
// Allocation-free once its route storage has grown.
#include <cstdint>
#include <vector>

#include "platform/city/RoadGraph.h"
#include "platform/math/Random.h"
#include "platform/math/Vector.h"

namespace engine {

class CarController;
class Rigidbody;
class Transform;

// Junction right of way: the junction admits cars coming one way at a time (one lane, or
// lanes side by side going the same way); cars coming other ways wait. A lane kept waiting
// long enough is let in next.
class JunctionGates {
public:
    void Reset(int junctions);
    // True when a car on `lane`, heading `direction` as it arrives, may enter; it then holds a
    // place until Leave.
    bool Enter(int junction, int lane, const Vector3& direction, double now);
    void Leave(int junction);
    bool Free(int junction) const { return Holders(junction) == 0; }
    int Holders(int junction) const { return gates_[static_cast<size_t>(junction)].count; }

private:
    struct Gate {
        Vector3 direction{0.0f};  // the way the cars let in are going
        int count = 0;            // cars holding a place
        int waitingLane = -1;
        Vector3 waitingDirection{0.0f};
        double waitingSince = 0.0;
    };
    std::vector<Gate> gates_;
};

// What a driver looks out for besides the road.
struct DriveScene {
    const RoadGraph* graph = nullptr;
    JunctionGates* gates = nullptr;       // null: junctions are not yielded at
    const std::vector<CarController*>* cars = nullptr;  // other cars to keep a distance to
    Rigidbody* bike = nullptr;            // the player, kept a distance to like a car
    bool yieldToBike = true;
    double now = 0.0;
};

struct DriverSettings {
    float desiredSpeed = 0.0f;  // units/s; 0 = the lane's speed limit
    float timeGap = 1.5f;       // T, seconds
    float jamGap = 2.0f;        // s0, bumper to bumper when stopped
    float acceleration = 1.5f;  // a
    float comfortBrake = 2.0f;  // b
    float lateralAccel = 3.0f;  // how hard it takes a curve, units/s^2
    float lookAheadMin = 5.0f;
    float lookAheadTime = 0.6f;  // seconds of speed added to the look-ahead
    float wheelbase = 2.8f;
    float carLength = 4.4f;
};

class LaneDriver {
public:
    enum class Mode { Cruise, Route };

    DriverSettings settings;

    // Puts the driver at a lane point; it then cruises, picking the next lanes at random.
    void Place(const RoadGraph& graph, const LanePoint& at, uint32_t seed);
    // Follows the route and stops at its end.
    void SetRoute(const RoadRoute& route);
    void Cruise();
    void Release(JunctionGates* gates);  // gives back a junction place it holds

    // Tracks the car's place and writes its inputs for this step.
    void Drive(CarController& car, const DriveScene& scene, float dt);

    Mode mode() const { return mode_; }
    int lane() const { return lane_; }
    float distance() const { return s_; }
    float offLane() const { return offLane_; }  // distance from the lane's line
    bool routeDone() const { return mode_ == Mode::Route && done_; }
    float leaderGap() const { return leaderGap_; }  // to the leader taken this step (large when none)
    bool waitingAtJunction() const { return waiting_; }
    int heldJunction() const { return heldJunction_; }  // junction index it holds a place in, or -1
    // Lane index this many lanes ahead on the plan, -1 past its end.
    int PlannedLane(int ahead) const;

private:
    static constexpr int kPlan = 4;
    void Track(const Vector3& p);
    void FillPlan();
    Vector3 PointAhead(float d) const;
    // Distance along the plan from the car to a point near it, or negative when off the path.
    float AlongPath(const Vector3& p, float halfWidth, float range, Vector3& direction) const;

    const RoadGraph* graph_ = nullptr;
    Random rng_;
    Mode mode_ = Mode::Cruise;
    int lane_ = -1;
    float s_ = 0.0f;
    float offLane_ = 0.0f;
    int plan_[kPlan] = {-1, -1, -1, -1};  // plan_[0] == lane_
    std::vector<int> route_;
    size_t routeIndex_ = 0;              // route_[routeIndex_] == lane_
    float routeEnd_ = 0.0f;
    bool done_ = false;
    int heldJunction_ = -1;
    int heldFromLane_ = -1;
    float leaderGap_ = 1e9f;
    bool waiting_ = false;
};

}  // namespace engine
