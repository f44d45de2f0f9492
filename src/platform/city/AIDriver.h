#pragma once
// The AI driver of a car: on the road graph it follows lanes, drives a route to a point, or
// chases a moving target, planning a route to it and planning again whenever the target
// leaves that route; close to the target it drives straight at it. It sets the inputs of the
// CarController on its object, which drives the car.
#include "platform/city/LaneDriver.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class CarController;
class GameObject;
class TrafficSystem;

class AIDriver : public Component {
public:
    enum class Mode { FollowLanes, DriveTo, Chase };

    DriverSettings settings;
    float chaseSpeed = 0.0f;       // units/s while chasing; 0 = the car's top speed
    float directRange = 14.0f;     // nearer than this, the chase drives straight at the target
    float replanInterval = 0.5f;   // seconds between route checks while chasing
    uint32_t seed = 1;

    // The graph driven on; when unset, the traffic system's.
    void SetRoadGraph(const RoadGraph* graph);
    void FollowLanes();
    void DriveTo(const Vector3& point);
    void Chase(GameObject* target);

    Mode mode() const { return mode_; }
    GameObject* target() const { return target_.Get(); }
    int replans() const { return replans_; }
    bool arrived() const;  // DriveTo: at the point
    const LaneDriver& driver() const { return driver_; }
    const RoadRoute& route() const { return route_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    bool Ready();
    void Plan(const Vector3& to);
    void Pursue(CarController& car, const Vector3& at, float speed);

    const RoadGraph* graph_ = nullptr;
    Ref<TrafficSystem> traffic_;
    bool searched_ = false;
    Mode mode_ = Mode::FollowLanes;
    Ref<GameObject> target_;
    Vector3 point_{0.0f};
    LaneDriver driver_;
    RoadRoute route_;
    bool placed_ = false;
    bool direct_ = false;
    float sincePlan_ = 1e9f;
    int replans_ = 0;
};

}  // namespace engine
