/*
 * Drives the car on its object by writing CarController inputs every fixed step. FollowLanes,
 * DriveTo and Chase choose the mode; Ready must first find a graph and place the lane driver on
 * it, and until then FixedUpdate does nothing. A chase goes straight at the target through Pursue
 * when it is near or no route was found, and otherwise lets the lane driver follow the route that
 * Plan made.
 */
#include "platform/city/AIDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/city/CarController.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"

namespace engine {

void AIDriver::SetRoadGraph(const RoadGraph* graph) {
    graph_ = graph;
    // The lane the driver is on belongs to the old graph, so Ready has to place it again.
    placed_ = false;
}

void AIDriver::FollowLanes() {
    mode_ = Mode::FollowLanes;
    target_.Reset();
    if (placed_) driver_.Cruise();
}

void AIDriver::DriveTo(const Vector3& point) {
    mode_ = Mode::DriveTo;
    point_ = point;
    target_.Reset();
    // Without a place on the graph there is no start for a route; Ready plans to the stored point
    // once it has one.
    if (placed_) Plan(point);
}

void AIDriver::Chase(GameObject* target) {
    mode_ = Mode::Chase;
    target_ = target;
    // Makes the first route check due at once instead of after replanInterval.
    sincePlan_ = 1e9f;
}

bool AIDriver::arrived() const { return mode_ == Mode::DriveTo && placed_ && driver_.routeDone(); }

void AIDriver::OnEnable() {
    placed_ = false;  // it may have been moved while off
    sincePlan_ = 1e9f;
}

void AIDriver::OnDisable() {
    // The controller goes on using the inputs it was last given, so they are released here.
    if (auto* car = GetComponent<CarController>()) {
        car->throttleInput = car->steerInput = car->boostInput = 0.0f;
        car->brakeInput = 0.0f;
    }
}

bool AIDriver::Ready() {
    // The scene is searched only once, even if nothing is found.
    if (!searched_) {
        searched_ = true;
        traffic_ = World::Get().FindObjectOfType<TrafficSystem>();
    }
    if (!graph_ && traffic_) graph_ = traffic_->roadGraph();
    if (!graph_) return false;
    if (placed_) return true;
    const Transform& t = transform();
    const LanePoint at = graph_->NearestAligned(t.position(), t.forward(), 60.0f);
    // placed_ stays false, so the next fixed step tries again.
    if (!at.valid()) return false;
    driver_.settings = settings;
    driver_.Place(*graph_, at, seed);
    placed_ = true;
    direct_ = false;
    if (mode_ == Mode::DriveTo) Plan(point_);
    return true;
}

// Needs a graph and a placed driver, since the route starts from the driver's lane and distance,
// not from the car's transform. If no route is found it sets direct_, which a chase answers by
// heading straight for the target.
void AIDriver::Plan(const Vector3& to) {
    sincePlan_ = 0.0f;
    LanePoint from;
    from.lane = driver_.lane();
    from.distance = driver_.distance();
    from.position = graph_->PointAt(from.lane, from.distance);
    const LanePoint goal = graph_->Nearest(to, 30.0f);
    if (goal.valid() && graph_->FindRoute(from, goal, route_)) {
        driver_.SetRoute(route_);
        direct_ = false;
        ++replans_;
    } else {
        route_.Clear();
        direct_ = true;
    }
}

void AIDriver::Pursue(CarController& car, const Vector3& at, float speed) {
    const Vector3 local = car.transform().InverseTransformPoint(at);
    const float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    const float kmh = std::abs(car.forwardSpeed()) * 3.6f;
    // Estimates the steering lock at this speed, so the input is the share of it that the angle
    // needs: 15 degrees with a lock of 30 gives 0.5.
    const float lock = Mathf::Lerp(car.maxSteerAngle, car.highSpeedSteerAngle, kmh / std::max(1.0f, car.maxSpeed));
    car.steerInput = std::clamp(angle / std::max(1.0f, lock), -1.0f, 1.0f);
    // Slower into a sharp turn, so it turns instead of circling.
    const float want = std::abs(angle) > 60.0f ? std::min(speed, 6.0f) : speed;
    const float v = car.forwardSpeed();
    car.throttleInput = v < want ? 1.0f : 0.0f;
    // Between want and want + 2 the car coasts, which keeps it from switching between throttle and
    // brake.
    car.brakeInput = v > want + 2.0f ? 0.3f : 0.0f;
    car.handbrakeInput = 0.0f;
}

void AIDriver::FixedUpdate() {
    auto* car = GetComponent<CarController>();
    if (!car || !Ready()) return;
    const float dt = Time::fixedDeltaTime();
    sincePlan_ += dt;
    DriveScene scene;
    // The traffic scene is used only if it describes the graph this driver is on.
    if (TrafficSystem* traffic = traffic_.Get(); traffic && traffic->roadGraph() == graph_) scene = traffic->scene();
    scene.graph = graph_;
    if (!scene.cars) scene.cars = &CarController::All();
    // Copied afresh each step, which also undoes the desiredSpeed a chase sets below.
    driver_.settings = settings;

    if (mode_ != Mode::Chase) {
        driver_.Drive(*car, scene, dt);
        return;
    }
    GameObject* t = target_.Get();
    if (!t) {
        car->throttleInput = 0.0f;
        car->brakeInput = 1.0f;
        car->steerInput = 0.0f;
        return;
    }
    const float speed = chaseSpeed > 0.0f ? chaseSpeed : car->maxSpeed / 3.6f;
    const Vector3 tp = t->transform().position();
    const Vector3 p = transform().position();
    if (glm::distance(tp, p) < directRange) {
        Pursue(*car, tp, speed);
        return;
    }
    if (sincePlan_ >= replanInterval) {
        sincePlan_ = 0.0f;
        // Plan again when the target has left the route (or its end).
        const LanePoint tl = graph_->Nearest(tp, 30.0f);
        bool onRoute = !direct_ && !route_.empty() && tl.valid() &&
                       std::find(route_.lanes.begin(), route_.lanes.end(), tl.lane) != route_.lanes.end();
        // On the last lane the target must also be within 8 units of the route's end: with the end
        // at 50, a target at 55 keeps the route and one at 60 forces a new plan.
        if (onRoute && tl.lane == route_.lanes.back())
            onRoute = std::abs(tl.distance - route_.endDistance) < 8.0f;
        if (!onRoute || driver_.routeDone()) Plan(tp);
    }
    if (direct_) {
        Pursue(*car, tp, speed);
        return;
    }
    scene.gates = nullptr;          // a chase does not wait at junctions
    scene.yieldToBike = false;      // nor for the bike it chases
    driver_.settings.desiredSpeed = speed;
    driver_.Drive(*car, scene, dt);
    // Past the end of the route the lane driver has nothing to follow, so Pursue overwrites the
    // inputs Drive has just set.
    if (driver_.routeDone()) Pursue(*car, tp, speed);
}

}  // namespace engine
